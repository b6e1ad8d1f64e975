/*
 * A background thread accepts connections on a loopback port and answers each request from a table
 * of canned responses keyed by path, with 404 for a path not in the table. The constructor binds
 * and listens before it starts that thread, so a client can connect as soon as construction
 * returns. The table is shared between the caller and the serving thread under one mutex, while
 * the stop flag and the stall count are atomics. The destructor raises the flag, which the waiting
 * loops poll, and then joins the thread.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for download tests: fixed routes, one connection at
// a time, and a "/stall" route that answers nothing until the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace iotest {

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::string location;  // sent as a Location header when set
        bool sendLength = true;  // without it the body simply runs until the connection closes
    };

    LocalHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the kernel choose a free port, so parallel test runs do not collide;
        // getsockname() below reads back the number chosen.
        addr.sin_port = 0;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 8) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because serve() uses the listening socket at once.
        thread_ = std::thread([this] { serve(); });
    }

    ~LocalHttpServer() {
        // The order matters: the flag ends the loops, the join waits for them, and only then is
        // the descriptor closed, so the thread never polls a closed one.
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    void route(const std::string& path, Response r) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Lets a test wait until its request has really reached "/stall" before it cancels or times
    // out.
    int stalledRequests() const { return stalled_; }

    // A port on which nothing listens (bound once, then released).
    static int closedPort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        close(s);
        return ntohs(addr.sin_port);
    }

private:
    // The 20 ms timeout bounds how late a stop is noticed. A hang-up also makes poll() return
    // above 0, and the recv() that follows then reports it.
    bool waitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    void serve() {
        while (waitReadable(listener_)) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            handle(client);
            close(client);
        }
    }

    void handle(int client) {
        std::string request;
        char buf[4096];
        // The whole text gathered so far is searched each time, so a blank line split across two
        // reads is still found.
        while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
            const ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const auto sp1 = request.find(' ');
        const auto sp2 = request.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        // For "GET /a HTTP/1.0" the spaces are at 3 and 6, giving substr(4, 2), "/a".
        const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        if (path == "/stall") {
            ++stalled_;
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        Response r;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto it = routes_.find(path);
            if (it == routes_.end()) {
                r.status = 404;
                r.body = "not found";
            } else {
                // Copied under the lock, so the sending below needs no lock and a later route()
                // cannot change a reply halfway.
                r = it->second;
            }
        }
        std::string head = "HTTP/1.0 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
        const std::string out = head + "\r\n" + r.body;
        size_t done = 0;
        while (done < out.size()) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = send(client, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> stalled_{0};
    std::mutex mutex_;
    std::map<std::string, Response> routes_;
    std::thread thread_;
};

}  // namespace iotest
