#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/format/uuid.h"
#include "platform/fs/file_system.h"

// Who wrote a draft: this machine's stable identifier, its name, its hardware model and the
// display name shown to the writer on the other machine.
namespace wrenloft {

// The name of a machine without a readable name.
inline constexpr std::u16string_view kUnnamedDeviceName = u"This Computer";

// What the system says about the host, as raw facts.
class HostInfo {
 public:
  virtual ~HostInfo() = default;
  // The name the owner gave the machine, if any.
  virtual std::optional<std::string> prettyHostName() const = 0;
  // The network host name.
  virtual std::optional<std::string> hostName() const = 0;
  // The hardware model's bytes as the firmware reports them.
  virtual std::optional<std::string> hardwareModel() const = 0;
};

// A host that reports nothing: a name-less machine without a model.
class UnknownHostInfo final : public HostInfo {
 public:
  std::optional<std::string> prettyHostName() const override { return std::nullopt; }
  std::optional<std::string> hostName() const override { return std::nullopt; }
  std::optional<std::string> hardwareModel() const override { return std::nullopt; }
};

// The Linux host: PRETTY_HOSTNAME from /etc/machine-info, gethostname(2), and the DMI product
// name from /sys/class/dmi/id/product_name. Unreadable sources count as absent.
class LinuxHostInfo final : public HostInfo {
 public:
  explicit LinuxHostInfo(const platform::FileSystem& fileSystem = platform::localFileSystem(),
                         std::string machineInfoPath = "/etc/machine-info",
                         std::string productNamePath = "/sys/class/dmi/id/product_name");
  std::optional<std::string> prettyHostName() const override;
  std::optional<std::string> hostName() const override;
  std::optional<std::string> hardwareModel() const override;

 private:
  const platform::FileSystem& fileSystem_;
  std::string machineInfoPath_;
  std::string productNamePath_;
};

// The value of PRETTY_HOSTNAME in the text of a machine-info file (shell-style quoting undone),
// or none when it is missing or empty.
std::optional<std::string> prettyHostNameFromMachineInfo(std::string_view machineInfo);

// The device name: the pretty host name when there is a non-empty one, else the host name, else
// empty. Not trimmed.
std::u16string deviceName(const HostInfo& host);

// The model from raw bytes: the bytes up to the first zero byte, decoded as UTF-8 with invalid
// sequences replaced, trimmed of white space and line breaks. None when nothing is left or the
// firmware left one of its placeholder texts ("To Be Filled By O.E.M." and the like).
std::optional<std::u16string> deviceModelIdentifierFromBytes(std::string_view bytes);
std::optional<std::u16string> deviceModelIdentifier(const HostInfo& host);

// The trimmed name and the model joined by " · ", the model left out when the name already
// contains it; "This Computer" stands for an empty name.
std::u16string deviceDisplayName(std::u16string_view deviceName, const std::optional<std::u16string>& model);
std::u16string deviceDisplayName(const HostInfo& host);

}  // namespace wrenloft
