#pragma once

// Starting the loopback HTTPS test server (https_test_server.py) with a certificate authority made
// for the run, shared by every test that talks to it.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fs/testing/temporary_folder.h"

extern char** environ;

namespace wrenloft::platform::testing {

// Starts `arguments` with its standard output into `outputFd` and its input from `inputFd` (/dev/null
// when -1); returns its pid.
inline pid_t startProgram(const std::vector<std::string>& arguments, int outputFd, int inputFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + arguments[0]);
  return pid;
}

inline void runProgram(const std::vector<std::string>& arguments) {
  const pid_t pid = startProgram(arguments, -1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(arguments[0] + " " + arguments[1] + " failed");
}

// Writes "ca.pem" (an authority made now) and "server.pem" / "server.key" (a certificate it signed
// for `hostNames`, the first also its common name) into `folder`.
inline void makeServerCertificate(const TemporaryFolder& folder, const std::vector<std::string>& hostNames) {
  const std::string ca = folder.child("ca.pem");
  const std::string caKey = folder.child("ca.key");
  const std::string csr = folder.child("server.csr");
  const std::string extensions = folder.child("server.ext");
  std::string names;
  for (const std::string& host : hostNames) names += (names.empty() ? "DNS:" : ",DNS:") + host;
  std::ofstream(extensions) << "subjectAltName=" << names << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
  const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  std::vector<std::string> makeAuthority = {"openssl", "req", "-x509"};
  makeAuthority.insert(makeAuthority.end(), newKey.begin(), newKey.end());
  makeAuthority.insert(makeAuthority.end(),
                       {"-keyout", caKey, "-out", ca, "-days", "2", "-subj", "/CN=Wrenloft Test Authority"});
  runProgram(makeAuthority);
  std::vector<std::string> makeRequest = {"openssl", "req"};
  makeRequest.insert(makeRequest.end(), newKey.begin(), newKey.end());
  makeRequest.insert(makeRequest.end(),
                     {"-keyout", folder.child("server.key"), "-out", csr, "-subj", "/CN=" + hostNames.front()});
  runProgram(makeRequest);
  runProgram({"openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out",
              folder.child("server.pem"), "-days", "2", "-extfile", extensions});
}

// The running server: it stops when `input` closes, even if the test program crashes.
struct ServerProcess {
  pid_t pid = 0;
  int input = -1;
  FILE* output = nullptr;

  // Starts the server with `arguments` after the script's path and reads its port.
  static ServerProcess start(const std::string& script, const std::vector<std::string>& arguments, int& port) {
    int out[2];
    int in[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> command = {"python3", script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ServerProcess server;
    server.pid = startProgram(command, out[1], in[0]);
    ::close(out[1]);
    ::close(in[0]);
    server.input = in[1];
    server.output = ::fdopen(out[0], "r");
    // Unbuffered, so that poll() on the pipe tells whether a whole event is waiting.
    std::setvbuf(server.output, nullptr, _IONBF, 0);
    port = server.nextEvent().at("port").get<int>();
    return server;
  }

  // The next line the server wrote; throws when the server has gone.
  nlohmann::json nextEvent() const {
    char* line = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = ::getline(&line, &capacity, output);
    const std::string text = length > 0 ? std::string(line, static_cast<std::size_t>(length)) : std::string();
    std::free(line);
    if (length <= 0) throw std::runtime_error("the test server stopped");
    return nlohmann::json::parse(text);
  }

  // The next event if the server has written one, without waiting.
  std::optional<nlohmann::json> pollEvent() const {
    pollfd ready{::fileno(output), POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0) return std::nullopt;
    return nextEvent();
  }

  void stop() {
    if (input >= 0) ::close(input);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    if (output != nullptr) std::fclose(output);
    *this = ServerProcess();
  }
};

}  // namespace wrenloft::platform::testing
