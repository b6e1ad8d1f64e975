// The desktop host for tessra and the tests. Alone in its file on purpose: a program
// that defines DesktopApp::createHost itself (libtessra.so) never pulls this object
// out of the library, and so never links the desktop host.
#include "DesktopApp.h"
#include "DesktopHost.h"

std::shared_ptr<void> DesktopApp::createHost(const CommandLine& options) {
    DesktopHost::Options hostOptions;
    hostOptions.noVideo = options.noVideo;
    return std::make_shared<DesktopHost>(hostOptions);
}
