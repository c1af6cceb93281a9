#pragma once
// A multipart-form service on 127.0.0.1 for bug-report tests (cpp-httplib, one listening thread).
// It records every form's fields in the order they arrived and answers with a fixed status and
// body; a stalling server holds each request until it stops (a request to time out).

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

struct ReceivedField {
  std::string name;
  std::string content;
  std::string fileName;
  std::string contentType;
};

template <class ServerType = httplib::Server>
class BugReportServer {
 public:
  template <class... Args>
  explicit BugReportServer(int status, std::string answer, bool stall = false, Args&&... args)
      : m_server(std::forward<Args>(args)...), m_status(status), m_answer(std::move(answer)), m_stall(stall) {
    m_server.Post("/.*", [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
      std::vector<ReceivedField> fields;
      if (request.is_multipart_form_data()) {
        read(
            [&](const httplib::MultipartFormData& field) {
              fields.push_back({field.name, {}, field.filename, field.content_type});
              return true;
            },
            [&](const char* data, size_t size) {
              fields.back().content.append(data, size);
              return true;
            });
      }
      {
        std::unique_lock lock(m_mutex);
        m_paths.push_back(request.path);
        m_forms.push_back(std::move(fields));
        if (m_stall) m_wake.wait_for(lock, std::chrono::seconds(20), [this] { return m_stopping; });
      }
      response.status = m_status;
      response.set_content(m_answer, "application/json");
    });
    m_server.set_keep_alive_max_count(1);  // a kept connection would hold stop() for its read time-out
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() before the loop runs would be lost.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  }
  ~BugReportServer() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    m_server.stop();
    m_thread.join();
  }

  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
  }
  std::vector<std::vector<ReceivedField>> Forms() const {
    std::lock_guard lock(m_mutex);
    return m_forms;
  }
  std::vector<std::string> Paths() const {
    std::lock_guard lock(m_mutex);
    return m_paths;
  }

 private:
  ServerType m_server;
  int m_status;
  std::string m_answer;
  bool m_stall;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  std::vector<std::vector<ReceivedField>> m_forms;
  std::vector<std::string> m_paths;
};

}  // namespace game::testing
