/*
 * Builds the JavaScript that sets uBO's filtering level, reloads its rulesets and reports whether
 * the wanted state took hold. The C++ side only assembles text: the level, the time-out and the
 * normalized exception hosts are written into the script as literals. The script uses top-level
 * await and return, so it has to run as the body of an async function where the browser extension
 * API is available. Its steps run one after another, and the closing expression compares what they
 * returned.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "web/blocking/blocking_completion.h"
#include "web/blocking/blocking_configuration.h"
#include "web/blocking/blocking_errors.h"

namespace wrenloft {

// One exception that cannot be normalized throws, so no script is made for a partial list of
// hosts.
std::string makeReadinessScript(bool isEnabled, const std::vector<std::string>& siteExceptions,
                                std::uint64_t stepTimeoutSeconds) {
  nlohmann::json hosts = nlohmann::json::array();
  for (const std::string& exception : siteExceptions) {
    const auto host = normalizedBlockingDomain(exception);
    if (!host) throw WebBlockingLegacy::Failure::invalidHost(exception);
    hosts.push_back(*host);
  }
  // The same level is set as the default and later expected back twice, from the set call and from
  // the options data. Exception hosts get level 0 in either case.
  const std::string level = isEnabled ? "3" : "0";
  const std::string seconds = std::to_string(stepTimeoutSeconds);
  // setTimeout counts in milliseconds while the error text names seconds: 15 gives "15000" for the
  // timer and "15" for the message.
  const std::string milliseconds = std::to_string(stepTimeoutSeconds * 1000);
  std::string script;
  script.reserve(2104);
  script += "const step = async (name, operation) => {\n"
            "  let timer;\n"
            "  try {\n"
            "    return await Promise.race([\n"
            "      Promise.resolve().then(operation),\n"
            "      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('timed out after " +
            seconds + " seconds')), " + milliseconds +
            "); })\n"
            "    ]);\n"
            "  } catch (error) {\n"
            "    throw new Error('uBO readiness ' + name + ': ' + String(error));\n"
            "  } finally {\n"
            "    clearTimeout(timer);\n"
            "  }\n"
            "};\n"
            "const message = (name, details) => step(name, () => browser.runtime.sendMessage({what: name, ...details}));\n"
            "const level = " + level + ";\n"
            "const hosts = " + hosts.dump() + ";\n"
            "await message('setAutoReload', {state: false});\n"
            "const defaultLevel = await message('setDefaultFilteringMode', {level: " + level + "});\n"
            "const appliedModes = [];\n"
            "for (const host of hosts) {\n"
            "  appliedModes.push(await step('setFilteringMode(' + host + ')', () => browser.runtime.sendMessage("
            "{what: 'setFilteringMode', hostname: host, level: 0})));\n"
            "}\n"
            "const config = await message('getOptionsPageData', {});\n"
            "const enabled = await step('getEnabledRulesets', () => browser.declarativeNetRequest.getEnabledRulesets());\n"
            "await step('refreshEnabledRulesets', () => browser.declarativeNetRequest.updateEnabledRulesets("
            "{disableRulesetIds: [...enabled], enableRulesetIds: [...enabled]}));\n"
            "const refreshed = await step('getEnabledRulesetsAfterRefresh', () => "
            "browser.declarativeNetRequest.getEnabledRulesets());\n"
            "const modes = await message('getFilteringModeDetails', {});\n"
            "const none = modes && Array.isArray(modes.none) ? modes.none : null;\n"
            "return Array.isArray(enabled) && Array.isArray(refreshed) && enabled.length === refreshed.length &&\n"
            "  enabled.every((id) => refreshed.includes(id)) &&\n"
            "  defaultLevel === " + level + " && !!config && config.autoReload === false &&\n"
            "  config.defaultFilteringMode === " + level + " && config.hasOmnipotence === true &&\n"
            "  ['ublock-filters', 'easylist', 'easyprivacy'].every((id) => enabled.includes(id)) &&\n"
            "  appliedModes.every((mode) => mode === 0) && none !== null &&\n"
            "  hosts.every((host) => none.some((entry) => host === entry || host.endsWith('.' + entry)));\n";
  return script;
}

}  // namespace wrenloft
