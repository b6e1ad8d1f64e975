#pragma once
// The host of the game as a JNI library: the game's host calls become calls of static
// Java methods, looked up by class path, name and JNI signature in the Java VM the
// library was loaded into; the alert instance is a Java object held by a global
// reference. A class or method that is not there makes the call do nothing, with no
// message and no Java exception left pending. Every local reference a call makes is
// released before it returns.
#include <jni.h>

#include <string>

#include "HostBridge.h"

class JniHost {
public:
    // JNI_OnLoad's work: keeps the VM and the loader of the host's classes, so that
    // host calls from threads the VM did not start find them too. Gives the JNI version.
    static jint onLoad(JavaVM* vm);
    // JNI_OnUnload's: lets go of both.
    static void onUnload(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment. A thread the VM does not know is attached on
    // first use (as a daemon, so it never holds up the VM's exit) and detached when it
    // ends; a thread someone else attached stays as it is. nullptr without a VM.
    static JNIEnv* env();

    // Answers the bridge's look-ups from the VM while it lives.
    JniHost();
    ~JniHost();
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // A static method of classPath, or an empty Method when the class or the method is
    // not there.
    static HostBridge::Method findStatic(const std::string& classPath, const std::string& name,
                                         const std::string& signature);
    // An instance method, looked up on the receiver's own class at each call.
    static HostBridge::Method findInstance(const std::string& name, const std::string& signature);
};
