/*
 * Works out how much of a TCP stream has been read by subtracting the bytes still queued from the
 * kernel's running total.
 */
#include "engine/net/http_socket.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>

namespace engine::detail {

std::size_t SocketBytesConsumed(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
    // Kernels before 4.1 do not fill the counter in.
    if (length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return 0;
    int queued = 0;
    if (::ioctl(socket, FIONREAD, &queued) != 0) queued = 0;
    const auto received = static_cast<std::size_t>(info.tcpi_bytes_received);
    const auto waiting = static_cast<std::size_t>(queued > 0 ? queued : 0);
    // The two figures come from separate calls, so bytes arriving in between could make 10
    // received and 12 waiting wrap around.
    return received > waiting ? received - waiting : 0;
}

}  // namespace engine::detail
