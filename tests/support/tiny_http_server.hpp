// A one-page HTTP server on 127.0.0.1 for tests, on its own thread.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The bytes of an HTTP/1.1 answer with `body` (status line "HTTP/1.1 <status>").
std::string http_answer(const std::string& body, const std::string& status = "200 OK");

class TinyHttpServer {
 public:
  // Answers every request with `answer`; with answer_requests false it accepts the
  // connection and never answers (a hanging server).
  explicit TinyHttpServer(std::string answer, bool answer_requests = true);
  ~TinyHttpServer();
  TinyHttpServer(const TinyHttpServer&) = delete;
  TinyHttpServer& operator=(const TinyHttpServer&) = delete;

  // "http://127.0.0.1:<port>/"
  std::string url() const;
  int requests() const { return requests_; }

 private:
  void serve();
  std::string answer_;
  bool answer_requests_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::vector<int> held_;
  std::thread thread_;
};

// An address on 127.0.0.1 where nothing listens.
std::string url_without_server();

}  // namespace testing_support
