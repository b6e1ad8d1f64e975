#pragma once
// Which ball a colour's path was started from.
enum GlimConnectProvisionPointType : int {
    GlimConnectProvisionNone = 0,
    GlimConnectProvisionStart = 1,
    GlimConnectProvisionEnd = 2,
};
