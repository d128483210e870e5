#pragma once
// A small web server on 127.0.0.1 (a free port) for client tests. Routes are added before
// Start(); the destructor stops it and joins its thread.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace zr::test {

class LoopbackServer {
public:
    httplib::Server& server() { return server_; }
    // Binds and starts serving; false when no port could be bound.
    bool Start() {
        server_.set_read_timeout(2, 0);
        server_.set_write_timeout(2, 0);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server_.is_running();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    ~LoopbackServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace zr::test
