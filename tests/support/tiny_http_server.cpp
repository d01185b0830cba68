/*
 * A loopback HTTP server that gives every request the same prepared answer, or reads requests and
 * leaves them unanswered. One background thread accepts and handles clients one after another,
 * counting each in requests_. Its waits for input last at most 50 ms at a time, so it notices
 * stop_ soon after the destructor sets it.
 */
#include "support/tiny_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

// Binds a socket to a port of the system's choosing and stores that port in `port`. It does not
// call listen; TinyHttpServer does that itself, and url_without_server relies on its absence.
int listen_on_loopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  // Port 0 asked the system to choose, so the real number has to be read back.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

std::string http_answer(const std::string& body, const std::string& status) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: text/html; charset=windows-1251\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TinyHttpServer::TinyHttpServer(std::string answer, bool answer_requests)
    : answer_(std::move(answer)), answer_requests_(answer_requests) {
  listener_ = listen_on_loopback(port_);
  if (listen(listener_, 8) != 0) throw std::runtime_error("listen");
  thread_ = std::thread([this] { serve(); });
}

TinyHttpServer::~TinyHttpServer() {
  stop_ = true;
  // The thread uses listener_ and held_, so it must end before they are closed.
  thread_.join();
  for (const int fd : held_) close(fd);
  close(listener_);
}

std::string TinyHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void TinyHttpServer::serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    // Read the request head (a GET has no body).
    std::string request;
    char buffer[4096];
    // The head may arrive in pieces, so the blank line that ends it is sought in all the text so
    // far.
    while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 50) <= 0) continue;
      const ssize_t got = read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // Counted before any answer is sent, so a client that has its answer is already in the count.
    ++requests_;
    if (!answer_requests_) {
      // Kept open, so the client sees neither an answer nor a close until the destructor runs.
      held_.push_back(client);
      continue;
    }
    std::size_t sent = 0;
    // write may take only part of the answer, so the rest is sent from where it stopped.
    while (sent < answer_.size()) {
      const ssize_t wrote = write(client, answer_.data() + sent, answer_.size() - sent);
      if (wrote <= 0) break;
      sent += static_cast<std::size_t>(wrote);
    }
    shutdown(client, SHUT_WR);
    close(client);
  }
}

std::string url_without_server() {
  int port = 0;
  const int fd = listen_on_loopback(port);
  close(fd);  // the port was free a moment ago and nothing listens on it now
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace testing_support
