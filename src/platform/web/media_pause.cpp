#include "platform/web/media_pause.h"

namespace wrenloft::platform {

std::string_view mediaPauseFrameScript() {
  return R"JS((function () {
  const key = "wrenloftPauseAllMedia";
  function pauseHere() {
    document.querySelectorAll("audio, video").forEach(function (media) { try { media.pause(); } catch (e) {} });
    for (let i = 0; i < window.frames.length; i++) {
      try { window.frames[i].postMessage({ [key]: true }, "*"); } catch (e) {}
    }
  }
  window.addEventListener("message", function (event) {
    if (event.data && event.data[key] === true) pauseHere();
  });
  window[key] = pauseHere;
})();)JS";
}

std::string_view mediaPauseStartScript() {
  return R"JS((function () {
  if (typeof window.wrenloftPauseAllMedia === "function") { window.wrenloftPauseAllMedia(); return; }
  document.querySelectorAll("audio, video").forEach(function (media) { try { media.pause(); } catch (e) {} });
})();)JS";
}

}  // namespace wrenloft::platform
