#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

namespace wrenloft::platform {

// One running application per user: the first process holds a lock file and listens on a local
// socket beside it; a later one hands its documents to the first and exits.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  // `folder`: where the lock and the socket live (made 0700 when missing).
  explicit SingleInstance(std::string folder);
  ~SingleInstance() override;

  // The runtime folder, else a private folder in /tmp owned by this user.
  static std::string defaultFolder();
  // Every path argument, made absolute byte for byte (a name that is not UTF-8 included): the
  // open decides what it can read and tells the writer why it cannot open the rest (a folder, a
  // pipe, a missing file), so nothing named on the command line is dropped unseen.
  static std::vector<std::string> documentPaths(const std::vector<std::string>& arguments);

  // True when this process is now the only instance (a stale lock is taken over).
  bool claim();
  // Sends paths to the running instance and waits for its acknowledgement.
  bool sendToRunningInstance(const std::vector<std::string>& paths, int timeoutMs = 5000);

 signals:
  // The running instance was asked to open these (possibly none: just come forward).
  void openRequested(const std::vector<std::string>& paths);

 private:
  void acceptConnection();

  std::string folder_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace wrenloft::platform
