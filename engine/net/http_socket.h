#pragma once
// What a client has read from a TCP connection so far, for the HTTP client's header limit. Apart
// from http.cpp because the kernel's TCP header, which has the counter, clashes with the C
// library's, which the HTTP library includes.

#include <cstddef>

namespace engine::detail {

// The bytes received on the connection minus those still waiting to be read; 0 when the kernel
// cannot tell.
std::size_t SocketBytesConsumed(int socket);

}  // namespace engine::detail
