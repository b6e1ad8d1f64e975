#pragma once
// Finds the host's Java classes from any thread. FindClass looks in the loader of the
// Java code that called into the library; a thread created natively and attached has no
// such code on its stack and sees only the system class loader, which cannot see an
// app's classes. So the loader of the host's classes is kept from JNI_OnLoad and asked
// when FindClass finds nothing.
#include <jni.h>

#include <initializer_list>
#include <string>

class JniClassLoader {
public:
    // From JNI_OnLoad: keeps the loader of the first of these classes FindClass sees
    // there (the loader of the class that loaded the library). False when none is seen.
    static bool remember(JNIEnv* env, std::initializer_list<const char*> classPaths);
    // From JNI_OnUnload.
    static void forget(JNIEnv* env);

    // classPath ("jp/co/Tessra/AppActivity") as a new local reference, or nullptr when
    // neither FindClass nor the kept loader has it; no exception is left pending.
    static jclass find(JNIEnv* env, const std::string& classPath);
};
