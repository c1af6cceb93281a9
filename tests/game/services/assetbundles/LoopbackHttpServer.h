#pragma once
// A tiny HTTP server on 127.0.0.1 for download tests: one thread, fixed answers by path, bounded
// waits. A route may declare a longer body than it sends and then hang up (a broken transfer), or
// stall after a partial body until the server stops (a transfer to abort).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace game::testing {

class LoopbackHttpServer {
 public:
  struct Route {
    std::string body;
    size_t declaredLength = 0;  // 0: the body's own length
    bool stall = false;         // after sending the body, hold the connection until the server stops
  };

  explicit LoopbackHttpServer(std::map<std::string, Route> routes) : m_routes(std::move(routes)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  int Requests() const { return m_requests; }

 private:
  bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void Serve() {
    while (!m_stop) {
      if (!WaitReadable(m_listen, 20)) continue;
      const int client = ::accept(m_listen, nullptr, nullptr);
      if (client < 0) continue;
      ++m_requests;
      std::string request;
      char chunk[1024];
      for (int i = 0; i < 100 && request.find("\r\n\r\n") == std::string::npos && WaitReadable(client, 20); ++i) {
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<size_t>(n));
      }
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      auto route = m_routes.find(path);
      std::string answer;
      if (route == m_routes.end()) {
        answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      } else {
        const Route& r = route->second;
        answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(r.declaredLength ? r.declaredLength : r.body.size()) +
                 "\r\nConnection: close\r\n\r\n" + r.body;
      }
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      if (route != m_routes.end() && route->second.stall) {
        while (!m_stop) {
          if (WaitReadable(client, 20) && ::recv(client, chunk, sizeof chunk, 0) <= 0) break;  // the client hung up
        }
      }
      ::close(client);
    }
  }

  std::map<std::string, Route> m_routes;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::thread m_thread;
};

}  // namespace game::testing
