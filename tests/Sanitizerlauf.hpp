// Whether this test program is built with AddressSanitizer or ThreadSanitizer, for the tests
// that do less there (each step costs ten to a hundred times as much). GCC tells it by
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang 14 only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WIRKPULT_UNTER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WIRKPULT_UNTER_ASAN 1
#endif
#endif
#ifndef WIRKPULT_UNTER_ASAN
#define WIRKPULT_UNTER_ASAN 0
#endif

#if defined(__SANITIZE_THREAD__)
#define WIRKPULT_UNTER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define WIRKPULT_UNTER_TSAN 1
#endif
#endif
#ifndef WIRKPULT_UNTER_TSAN
#define WIRKPULT_UNTER_TSAN 0
#endif

#define WIRKPULT_UNTER_SANITIZER (WIRKPULT_UNTER_ASAN || WIRKPULT_UNTER_TSAN)
