#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPalette>

class QDBusVariant;
class QString;
class QVariant;

namespace wrenloft::platform {

// What the writer chose for the application's look.
enum class AppearancePreference { system, light, dark };

// Where "system" learns whether the desktop prefers a dark look.
class ColorSchemeSource : public QObject {
  Q_OBJECT

 public:
  // True when the desktop asks for dark, false otherwise; none when there is nobody to ask.
  virtual std::optional<bool> prefersDark() = 0;

 signals:
  void preferenceChanged(bool prefersDark);
};

// The freedesktop portal's "color-scheme" setting over the session bus (1 means dark, anything
// else light), followed through its SettingChanged signal. Asked with a short time-out; without
// a session bus or a portal it answers none at once. Replace with QStyleHints::colorScheme once
// the toolkit offers it (Qt 6.5).
class PortalColorSchemeSource final : public ColorSchemeSource {
  Q_OBJECT

 public:
  static constexpr int kReadTimeoutMs = 500;

  PortalColorSchemeSource();
  std::optional<bool> prefersDark() override;

  // The answer of the portal's Read call, whose value may arrive wrapped in variants.
  static bool isDarkColorScheme(const QVariant& reply);

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

// The application's light or dark look: the Fusion style with a light and a dark palette of our
// own. Views ask isDark() and resolve their colours when they paint, never from palette
// lightness.
class Appearance final : public QObject {
  Q_OBJECT

 public:
  explicit Appearance(std::unique_ptr<ColorSchemeSource> source = std::make_unique<PortalColorSchemeSource>());

  // Applies the preference to the running application (a QApplication must exist).
  void apply(AppearancePreference preference);

  AppearancePreference preference() const { return preference_; }
  bool isDark() const { return isDark_; }

  static QPalette lightPalette();
  static QPalette darkPalette();

 signals:
  void darkChanged(bool dark);

 private:
  void refresh();

  std::unique_ptr<ColorSchemeSource> source_;
  AppearancePreference preference_ = AppearancePreference::system;
  bool isDark_ = false;
  bool applied_ = false;
};

}  // namespace wrenloft::platform
