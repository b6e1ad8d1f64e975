/*
 * Passes the command line to DesktopApp::run and returns its result.
 */
#include "DesktopApp.h"

int main(int argc, char** argv) { return DesktopApp::run(argc, argv); }
