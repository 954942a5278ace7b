#pragma once
// Includes cpp-httplib as the system package builds its compiled library: with OpenSSL, zlib and
// brotli support. The library's classes change layout with these switches, so every file that uses
// the header must see the same ones; include httplib only through this file.

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif

#include <httplib.h>
