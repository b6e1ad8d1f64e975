#pragma once
// The JNI types the exported host callbacks are declared with. Where a JDK is present
// they are its own (jni.h), so a Java VM links the callbacks by name; the build without
// one uses the stand-ins below, whose layout and argument order are the same, and only
// our own hosts call them.
#if defined(TESSRA_REAL_JNI)
#include <jni.h>
#else
#include <cstdint>

struct JNIEnvOpaque;
using JNIEnv = JNIEnvOpaque;
using jobject = void*;
using jclass = jobject;
using jstring = jobject;
using jboolean = uint8_t;
using jint = int32_t;
using jlong = int64_t;
using jfloat = float;
using jdouble = double;

#ifndef JNIEXPORT
#define JNIEXPORT __attribute__((visibility("default")))
#endif
#ifndef JNICALL
#define JNICALL
#endif

constexpr jboolean JNI_FALSE = 0;
constexpr jboolean JNI_TRUE = 1;
#endif
