/*
 * Turns the writer's preference, and under the system preference the desktop's colour scheme read
 * over D-Bus, into the application's style and palette. apply() stores the preference and leads to
 * refresh(), which picks dark or light, sets the palette and announces a change. A change reported
 * by the portal ends in the same refresh(), which asks the source again instead of using the
 * signalled value. The read and the signal both go through isDarkColorScheme(), so they judge a
 * value alike.
 */
#include "platform/ui/appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace wrenloft::platform {
namespace {

const char* const kPortalService = "org.freedesktop.portal.Desktop";
const char* const kPortalPath = "/org/freedesktop/portal/desktop";
const char* const kSettingsInterface = "org.freedesktop.portal.Settings";
const char* const kAppearanceGroup = "org.freedesktop.appearance";
const char* const kColorSchemeKey = "color-scheme";

// Peels one variant layer per round, four at most, and returns a plain value untouched: a 1
// wrapped twice comes out as 1 after two rounds.
QVariant unwrapped(QVariant value) {
  // Read answers a variant holding the setting's variant; some portals add one more level.
  for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>();
       ++depth) {
    value = qvariant_cast<QDBusVariant>(value).variant();
  }
  return value;
}

// Fills the roles both looks share. Link starts as the highlight colour, so a caller that wants
// another link colour must set it afterwards.
void setColors(QPalette& palette, QColor window, QColor windowText, QColor base, QColor alternateBase, QColor text,
               QColor button, QColor highlight, QColor highlightedText, QColor disabledText, QColor placeholder) {
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, windowText);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, alternateBase);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, button);
  palette.setColor(QPalette::ButtonText, windowText);
  palette.setColor(QPalette::BrightText, Qt::red);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, highlightedText);
  palette.setColor(QPalette::Link, highlight);
  palette.setColor(QPalette::PlaceholderText, placeholder);
  // Setting a role without a group writes it for every group, so the dimmed colours must come
  // after the calls above or they would be overwritten.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
}

// Fusion with disabled text drawn once, in the palette's dimmed colour. Fusion etches it, a
// second copy in the Light colour one pixel down and right, which doubles the text on a dark
// menu.
class UnetchedFusionStyle final : public QProxyStyle {
 public:
  UnetchedFusionStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_EtchDisabledText) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

PortalColorSchemeSource::PortalColorSchemeSource() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Qt resolves this slot by its text at run time, so its parameter types must keep matching the
  // signal's two strings and a variant.
  bus.connect(kPortalService, kPortalPath, kSettingsInterface, "SettingChanged", this,
              SLOT(settingChanged(QString, QString, QDBusVariant)));
}

std::optional<bool> PortalColorSchemeSource::prefersDark() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, "Read");
  call << QString(kAppearanceGroup) << QString(kColorSchemeKey);
  // The call blocks the calling thread for up to kReadTimeoutMs. A time-out or a missing portal
  // comes back as an error message, which the next line turns into no answer.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kReadTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  return isDarkColorScheme(reply.arguments().constFirst());
}

// Only the number 1 is dark. 0, 2 and a value that does not convert to a number all give false.
bool PortalColorSchemeSource::isDarkColorScheme(const QVariant& reply) {
  const QVariant value = unwrapped(reply);
  bool ok = false;
  const uint scheme = value.toUInt(&ok);
  return ok && scheme == 1;
}

void PortalColorSchemeSource::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  // The signal is sent for other settings too, so both group and key must match.
  if (group != kAppearanceGroup || key != kColorSchemeKey) return;
  // Wrapped again as a variant so that it takes the same unwrapping path as a Read reply.
  emit preferenceChanged(isDarkColorScheme(QVariant::fromValue(value)));
}

// A null source is allowed; the system preference then means light.
Appearance::Appearance(std::unique_ptr<ColorSchemeSource> source) : source_(std::move(source)) {
  if (source_) {
    connect(source_.get(), &ColorSchemeSource::preferenceChanged, this, [this](bool) {
      // With a fixed light or dark preference the desktop's change has no bearing. The next
      // apply() with system reads the source afresh.
      if (preference_ == AppearancePreference::system) refresh();
    });
  }
}

void Appearance::apply(AppearancePreference preference) {
  preference_ = preference;
  if (!applied_) {
    applied_ = true;
    // The application takes ownership of the style, and applied_ keeps later calls from building
    // another.
    QApplication::setStyle(new UnetchedFusionStyle);
  }
  refresh();
}

void Appearance::refresh() {
  bool dark = preference_ == AppearancePreference::dark;
  if (preference_ == AppearancePreference::system && source_) {
    // No portal means light: guessing from the desktop's palette is not trusted.
    dark = source_->prefersDark().value_or(false);
  }
  const bool changed = dark != isDark_;
  isDark_ = dark;
  // Set on every refresh, even an unchanged one. isDark_ and the palette are both new before
  // darkChanged goes out, so a listener may read either. As isDark_ starts false, a first light
  // result emits nothing.
  QApplication::setPalette(dark ? darkPalette() : lightPalette());
  if (changed) emit darkChanged(dark);
}

QPalette Appearance::lightPalette() {
  QPalette palette;
  setColors(palette, QColor(236, 235, 232), QColor(11, 13, 11), QColor(252, 251, 248), QColor(244, 243, 239),
            QColor(11, 13, 11), QColor(228, 227, 223), QColor(40, 100, 220), Qt::white, QColor(150, 150, 150),
            QColor(128, 128, 128));
  palette.setColor(QPalette::Link, QColor(47, 111, 235));
  return palette;
}

QPalette Appearance::darkPalette() {
  QPalette palette;
  setColors(palette, QColor(36, 36, 36), QColor(223, 223, 223), QColor(24, 24, 24), QColor(32, 32, 32),
            QColor(223, 223, 223), QColor(48, 48, 48), QColor(30, 72, 160), Qt::white, QColor(110, 110, 110),
            QColor(140, 140, 140));
  // Links stay bright on the dark window; the selection needs a deep blue under white text.
  palette.setColor(QPalette::Link, QColor(64, 128, 255));
  return palette;
}

}  // namespace wrenloft::platform
