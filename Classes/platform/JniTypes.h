#pragma once
// The few JNI types the exported host callbacks are declared with. There is no Java VM
// in this build: the host calls the callbacks directly, so the environment and object
// handles are opaque and never dereferenced, but the exported names and the argument
// order stay those an Android host links against.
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
