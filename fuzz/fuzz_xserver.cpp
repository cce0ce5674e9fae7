// SPDX-License-Identifier: MIT
// The X server's side of a socket pair, played by the fuzz input against the stand-in's whole
// exchange, libxcb included: the set-up handshake, RandR's version, the EDID atom, the screens'
// resources, each output's info and EDID property. The input is an Xauthority file (a
// length-prefixed byte string), then everything the server sends, which lies in the socket
// before the client starts (xcb keeps replies that come early). Once the client has sent
// nothing for a while, it waits for an answer that the input doesn't hold (a millisecond is plenty,
// even under the sanitizers): the server then closes its side for sending, so that the run ends at
// once rather than at the deadline.

#include "fuzzcheck.h"
#include "fuzzstream.h"

#include "standin/devicemodel.h"
#include "standin/randroutputs.h"
#include "standin/xauthority.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tessellon::standin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tessellon::fuzz::FuzzReader in(data, size);
    const std::vector<std::uint8_t> xauthority = in.bytes();
    const XAuthorization cookie = findCookie(xauthority, AuthFamilyLocal, "host", "0");
    TESSELLON_FUZZ_CHECK(cookie.name.empty() || cookie.name == "MIT-MAGIC-COOKIE-1");
    TESSELLON_FUZZ_CHECK(cookie.data.size() <= xauthority.size());
    const std::vector<std::uint8_t> stream = in.rest();

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    const int client = pair[0];
    const int server = pair[1];
    // The inputs are far smaller than a socket's buffer, and so is what the client sends.
    const int room = 1 << 20;
    ::setsockopt(server, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    TESSELLON_FUZZ_CHECK(stream.empty() || ::send(server, stream.data(), stream.size(),
                                                  MSG_NOSIGNAL) == ssize_t(stream.size()));
    std::thread listener([server] {
        std::uint8_t request[4096];
        bool open = true;
        for (;;) {
            pollfd ready = {server, POLLIN, 0};
            if (::poll(&ready, 1, open ? 1 : 1000) == 0) {
                if (!open)
                    return;
                ::shutdown(server, SHUT_WR);
                open = false;
            } else if (::recv(server, request, sizeof request, 0) <= 0) {
                return; // the client is done
            }
        }
    });

    const auto outputs =
        readRandrOutputs(client, std::chrono::steady_clock::now() + XServerTimeLimit);
    listener.join();
    ::close(server);
    if (outputs) {
        TESSELLON_FUZZ_CHECK(outputs->size() <= RandrOutputLimit);
        for (const RandrOutput &output : *outputs)
            TESSELLON_FUZZ_CHECK(output.edid.size() <= EdidReadLimit &&
                                 output.edid.size() < stream.size());
    }
    return 0;
}
