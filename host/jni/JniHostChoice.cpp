// libtessra.so's host: the Java VM's. Defining DesktopApp::createHost here keeps the
// desktop host's object out of the library.
#include "DesktopApp.h"
#include "JniHost.h"

std::shared_ptr<void> DesktopApp::createHost(const CommandLine&) { return std::make_shared<JniHost>(); }
