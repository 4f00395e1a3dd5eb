// A pseudo-terminal for tests and benchmarks of the terminal backend: the
// backend opens the slave side by its path (TerminalOptions.device); the
// test feeds key bytes into the master side and collects what the backend
// writes, on a reader thread so that a large frame never blocks the writer.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace pelko::test_support {

class PseudoTerminal {
 public:
  // With collect false no reader runs: for a test that forks and reads itself.
  explicit PseudoTerminal(int columns = 80, int rows = 25, bool collect = true) {
    char name[256] = {};
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, name, nullptr, &size) != 0) {
      throw std::runtime_error("openpty failed");
    }
    // A program started from here opens the terminal by its path: were it
    // to keep these, it would hold its own terminal open and never see it go.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    path_ = name;
    if (collect) reader_ = std::thread([this] { ReadLoop(); });
  }
  ~PseudoTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& path() const { return path_; }
  int master() const { return master_; }
  // The terminal's own side, held open here so that it outlives the programs.
  int slave() const { return slave_; }

  // Bytes as a terminal's keyboard would send them.
  void Feed(std::string_view bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("write to the pseudo-terminal failed");
      done += static_cast<std::size_t>(n);
    }
  }

  void Resize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Waits until everything written so far has been collected, then returns
  // and forgets it.
  std::string TakeOutput() {
    Settle();
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    out.swap(output_);
    return out;
  }

  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  void ReadLoop() {
    char buffer[8192];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
      ++reads_;
    }
  }

  // Nothing waiting on the master and no read for a short while.
  void Settle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long last = -1;
    while (std::chrono::steady_clock::now() < deadline) {
      int waiting = 0;
      ioctl(master_, FIONREAD, &waiting);
      long reads;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        reads = reads_;
      }
      if (waiting == 0 && reads == last) return;
      last = reads;
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::string output_;
  long reads_ = 0;
};

}  // namespace pelko::test_support
