/*
 * Keeps the feature settings that a JSON document delivers and answers lookups in them. Init tries
 * the given text and falls back to the built-in one; either way UpdateFromJson checks the size,
 * has Read parse into a temporary Document, and lets Apply move the values found into the shared
 * static state. Because Apply runs after Read has succeeded, a refused document leaves that state
 * as it was. Then the switch adapter is installed and the Localization settings are refreshed from
 * the flags now in force. Lookups go through MatchingKey, which tries the names from
 * QualifiedForms in order.
 */
#include "settings/Features.h"

#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "app/FeatureSwitches.h"
#include "app/Logs.h"
#include "app/PlatformAPIs.h"
#include "settings/LessonVersion.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/core/World.h"
#include "engine/io/DocumentLimit.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace pelluvia
{

// What one document supplied. An empty optional stands for a missing or mistyped member, which
// Apply takes as "keep the present value"; a present but empty map or list does replace the
// earlier one. root keeps the whole parsed document for Localization, which reads it after the
// other fields have been moved out.
struct Features::Document
{
    engine::Json root;
    std::optional<bool> showBonusPanel;
    std::optional<int> scoreToShareColoring;
    std::optional<std::string> mustUpdateVersionString;
    std::optional<std::string> mustUpdateVersExactlyString;
    std::optional<std::string> currentVersionString;
    std::optional<std::string> currentDevVersionString;
    std::optional<std::vector<std::int32_t>> outOfOrderLessons;
    std::optional<std::vector<std::int32_t>> highlightedLessons;
    std::optional<std::string> highlightedLessonsColor;
    std::optional<int> difficultyLevels;
    std::optional<std::vector<int>> levelMaxAge;
    std::optional<std::vector<int>> handHintCost;
    std::optional<std::vector<int>> firstLetterHintCost;
    std::optional<std::vector<int>> firstLetterHintTime;
    std::optional<std::map<std::string, int, std::less<>>> taskTypesForHand;
    std::optional<std::map<std::string, int, std::less<>>> taskTypesForHint;
    std::optional<Experiments> tABexperiment;
    std::optional<float> minGpuSpeedFor1536;
    std::optional<float> minGpuSpeedFor768;
    std::optional<int> welcomeback_reward;
    std::optional<int> minGpuSpeedForReadPixels;
    std::optional<std::map<std::string, std::string, std::less<>>> flags;
    std::optional<std::map<std::string, std::int32_t, std::less<>>> numbers;
    std::optional<std::map<std::string, std::string, std::less<>>> strings;
};

namespace
{

// Names the document in the size warning.
constexpr std::string_view documentName = "additional_data.json";

const engine::Json* Member(const engine::Json& object, std::string_view key)
{
    return engine::JsonUtil::Find(object, key);
}

std::optional<std::string> ReadString(const engine::Json& object, std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<int> ReadInteger(const engine::Json& object, std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    return engine::JsonUtil::AsInt(*value);
}

// Any number, as an integer (fractions cut off).
std::optional<int> ReadNumberAsInteger(const engine::Json& object, std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return engine::JsonUtil::AsInt(*value);
}

std::optional<float> ReadFloat(const engine::Json& object, std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return engine::JsonUtil::AsFloat(*value);
}

// An array whose every element is an integer; none otherwise.
std::optional<std::vector<int>> ReadIntegers(const engine::Json& object, std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<int> result;
    for (const engine::Json& element : *value)
    {
        // One wrong element refuses the list instead of being skipped: dropping it would shift the
        // later elements, and in the age and cost lists the position stands for the level.
        if (!element.is_number_integer()) return std::nullopt;
        result.push_back(engine::JsonUtil::AsInt(element));
    }
    return result;
}

// Members whose value is a number; the others are skipped.
std::optional<std::map<std::string, int, std::less<>>> ReadNumbers(const engine::Json& object,
                                                                   std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    std::map<std::string, int, std::less<>> result;
    for (const auto& [name, entry] : value->items())
        if (entry.is_number()) result[name] = engine::JsonUtil::AsInt(entry);
    return result;
}

std::optional<std::map<std::string, std::string, std::less<>>> ReadStrings(const engine::Json& object,
                                                                           std::string_view key)
{
    const engine::Json* value = Member(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> result;
    for (const auto& [name, entry] : value->items())
        if (entry.is_string()) result[name] = entry.get<std::string>();
    return result;
}

// `count` elements, element i being the document's element min(i, n - 1); zeros for an empty
// document array.
std::vector<int> Fill(const std::vector<int>& values, int count)
{
    std::vector<int> result(static_cast<std::size_t>(std::max(count, 0)), 0);
    if (values.empty()) return result;
    // Repeats the last value: {5, 10} with count 4 becomes 5, 10, 10, 10. The early return above
    // keeps size() - 1 from wrapping around on an empty list.
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = values[std::min(i, values.size() - 1)];
    return result;
}

// Answers the app core's questions about the switches (FeatureSwitches) from Features.
class InstalledSwitches final : public FeatureSwitches
{
protected:
    bool Flag(std::string_view flag) const override { return Features::HasFlag(flag); }
    std::string String(std::string_view key, std::string_view defaultValue) const override
    {
        return Features::GetString(key, defaultValue);
    }
};

void InstallSwitches()
{
    // Static, because FeatureSwitches is given its address; a later call installs the same object
    // again.
    static const InstalledSwitches switches;
    FeatureSwitches::Install(&switches);
}

} // namespace

bool Features::Init(std::string_view addJsonStr)
{
    if (!addJsonStr.empty() && UpdateFromJson(addJsonStr)) return true;
    engine::World* world = engine::World::Current();
    // Without a current world there is no resource system to load from, so the fallback ends in
    // the warning.
    const auto builtIn =
        world ? world->GetOrAddSystem<engine::Resources>().LoadText("Preloaded/additional_data")
              : std::nullopt;
    if (builtIn && UpdateFromJson(*builtIn)) return addJsonStr.empty();
    Dbg::LogWarning("Preloaded Features init JSON Parse crashed!!!");
    return false;
}

bool Features::UpdateFromJson(std::string_view addJsonStr)
{
    if (!engine::DocumentLimit::Allows(addJsonStr, documentName)) return false;
    std::string error;
    auto document = Read(addJsonStr, error);
    if (!document)
    {
        Dbg::LogDevWarning("Features init JSON Parse crashed with exception:" + error, error,
                           "Features init JSON Parse crashed", false);
        return false;
    }
    Apply(*document);
    InstallSwitches();
    LogSummary();
    // Set after each applied document, even one without a "flags" list: then the flags of the
    // earlier document decide.
    Localization::appTextsOldMode = HasFlag("oldAppTextsFile");
    Localization::isEnableDevLang = HasFlag("enableDevLang");
    Localization::ParseAppTextsFileNameFromJson(document->root);
    return true;
}

std::optional<Features::Document> Features::Read(std::string_view addJsonStr, std::string& error)
{
    auto root = engine::JsonUtil::Parse(addJsonStr, &error);
    if (!root) return std::nullopt;
    // A root that is not an object, such as a plain array, ends in the same error as a missing
    // "data".
    const engine::Json* dataMember = root->is_object() ? engine::JsonUtil::GetObject(*root, "data") : nullptr;
    if (!dataMember)
    {
        error = "the document has no \"data\" object";
        return std::nullopt;
    }
    const engine::Json& data = *dataMember;
    Document d;
    if (const engine::Json* v = Member(data, "show_bonus_panel"); v && v->is_boolean())
        d.showBonusPanel = v->get<bool>();
    d.scoreToShareColoring = ReadInteger(data, "score_to_share_coloring");
    d.mustUpdateVersionString = ReadString(data, "must_update_app_ver");
    d.mustUpdateVersExactlyString = ReadString(data, "must_update_app_ver_exactly");
    d.currentVersionString = ReadString(data, "current_app_ver");
    d.currentDevVersionString = ReadString(data, "current_dev_ver");
    if (auto lessons = ReadIntegers(data, "out_of_order_lessons"))
        d.outOfOrderLessons.emplace(lessons->begin(), lessons->end());
    if (auto lessons = ReadIntegers(data, "highlighted_lessons"))
        d.highlightedLessons.emplace(lessons->begin(), lessons->end());
    d.highlightedLessonsColor = ReadString(data, "highlighted_lessons_color");

    // Starts from the level count in force, so a document without "level_max_age" sizes its hint
    // costs for that count. It must be settled before "hints_cost" is read.
    int levels = difficultyLevels;
    if (auto ages = ReadIntegers(data, "level_max_age"))
    {
        // Two or more ages set the level count: [4, 6, 9] gives three levels. A single age keeps
        // the count and applies to all levels: [7] with four levels gives 7, 7, 7, 7. An empty
        // list keeps the count too and gives zeros.
        if (ages->size() > 1) d.difficultyLevels = levels = static_cast<int>(ages->size());
        d.levelMaxAge = Fill(*ages, levels);
    }
    if (const engine::Json* costs = engine::JsonUtil::GetObject(data, "hints_cost"))
    {
        // One entry more than there are levels, for the universal level: with four levels, [10,
        // 20] becomes 10, 20, 20, 20, 20.
        if (auto hand = ReadIntegers(*costs, "hand")) d.handHintCost = Fill(*hand, levels + 1);
        if (auto letter = ReadIntegers(*costs, "first_letter"))
            d.firstLetterHintCost = Fill(*letter, levels + 1);
        if (auto time = ReadIntegers(*costs, "first_letter_time"))
            d.firstLetterHintTime = Fill(*time, levels + 1);
    }
    d.taskTypesForHand = ReadNumbers(data, "hand_show_count");
    d.taskTypesForHint = ReadNumbers(data, "hint_show_count");
    if (const engine::Json* experiments = engine::JsonUtil::GetObject(data, "ab_experiments"))
    {
        // Document order, which the summaries of the A/B groups follow.
        Experiments ordered;
        for (const auto& [name, entry] : experiments->items())
            if (entry.is_string()) ordered.emplace_back(name, entry.get<std::string>());
        d.tABexperiment = std::move(ordered);
    }
    d.minGpuSpeedFor1536 = ReadFloat(data, "min_gpu_speed_1536");
    d.minGpuSpeedFor768 = ReadFloat(data, "min_gpu_speed_768");
    d.welcomeback_reward = ReadInteger(data, "welcomeback_reward");
    d.minGpuSpeedForReadPixels = ReadNumberAsInteger(data, "min_gpu_speed_readpixels");

    // An empty list clears the flags of an earlier document, while a missing or mistyped one keeps
    // them.
    if (const engine::Json* list = Member(data, "flags"); list && list->is_array())
    {
        std::map<std::string, std::string, std::less<>> named;
        for (const engine::Json& entry : *list)
        {
            if (!entry.is_string()) continue;
            // emplace fails on a name already present; the whole document is then refused, and
            // since nothing has been applied yet the state is untouched.
            if (!named.emplace(entry.get<std::string>(), "true").second)
            {
                error = "flag \"" + entry.get<std::string>() + "\" is listed twice";
                return std::nullopt;
            }
        }
        d.flags = std::move(named);
    }
    d.numbers = ReadNumbers(data, "numbers");
    d.strings = ReadStrings(data, "strings");
    // Moved last: data and the pointers taken from it refer into *root until here.
    d.root = std::move(*root);
    return d;
}

void Features::Apply(Document& d)
{
    // Moves a value over when the document had one. Maps are replaced as a whole, not merged, so a
    // switch missing from a new "numbers" object is gone.
    const auto set = [](auto& field, auto& value)
    {
        if (value) field = std::move(*value);
    };
    set(showBonusPanel, d.showBonusPanel);
    set(scoreToShareColoring, d.scoreToShareColoring);
    set(mustUpdateVersionString, d.mustUpdateVersionString);
    set(mustUpdateVersExactlyString, d.mustUpdateVersExactlyString);
    set(currentVersionString, d.currentVersionString);
    set(currentDevVersionString, d.currentDevVersionString);
    // The state field is itself optional here, so the whole optional is moved; the test keeps a
    // missing member from clearing an earlier list.
    if (d.outOfOrderLessons) outOfOrderLessons = std::move(d.outOfOrderLessons);
    if (d.highlightedLessons) highlightedLessons = std::move(d.highlightedLessons);
    set(highlightedLessonsColor, d.highlightedLessonsColor);
    set(difficultyLevels, d.difficultyLevels);
    set(levelMaxAge, d.levelMaxAge);
    if (d.handHintCost) handHintCost = std::move(d.handHintCost);
    if (d.firstLetterHintCost) firstLetterHintCost = std::move(d.firstLetterHintCost);
    if (d.firstLetterHintTime) firstLetterHintTime = std::move(d.firstLetterHintTime);
    set(taskTypesForHand, d.taskTypesForHand);
    set(taskTypesForHint, d.taskTypesForHint);
    if (d.tABexperiment) tABexperiment = std::move(d.tABexperiment);
    set(minGpuSpeedFor1536, d.minGpuSpeedFor1536);
    set(minGpuSpeedFor768, d.minGpuSpeedFor768);
    set(welcomeback_reward, d.welcomeback_reward);
    set(minGpuSpeedForReadPixels, d.minGpuSpeedForReadPixels);
    set(flags, d.flags);
    set(numbers, d.numbers);
    set(strings, d.strings);
    // Comes after the flags are set, since HasFlag looks in them; a later flag list without this
    // name turns the setting off again.
    Logs::SetLogToTempFolder(HasFlag("log2TmpDir"));
}

void Features::LogSummary()
{
    std::string line = "Got features: bonusPan=" + ExtensionMethods::TrueFalse(showBonusPanel) +
                       "; mustVer=" + mustUpdateVersionString + "; cVer" + currentVersionString + "; dVer" +
                       currentDevVersionString + ";";
    if (!levelMaxAge.empty())
    {
        line += " ages=";
        for (int age : levelMaxAge)
            line += std::to_string(age) + " ";
    }
    // front() needs an element and both lists are optional, so the costs are logged when both have
    // a first entry, which is the first level's.
    if (handHintCost && firstLetterHintCost && !handHintCost->empty() && !firstLetterHintCost->empty())
        line += "hints[0]=" + std::to_string(handHintCost->front()) + " " +
                std::to_string(firstLetterHintCost->front()) + "; ";
    line += "flags unloadAssetsAfterInit:" + ExtensionMethods::TrueFalse(HasFlag("unloadAssetsAfterInit")) +
            "; " + "nums minTimeToEngage:" + std::to_string(GetInt("minTimeToEngage", 0)) + "; ";
    Dbg::Log(line);
}

// For "sale" on platform P with patch 12 and language en the list is sale.P.12, sale.P, sale.12,
// sale.en, sale. No form joins the language with the platform or the patch, so an entry
// "sale.P.en" is not found.
std::vector<std::string> Features::QualifiedForms(std::string_view key)
{
    const std::string platform = PlatformAPIs::PlatformName();
    const std::string patch = std::to_string(Settings::AppVersion().patch);
    // Settings::Language() is not called before the language list is loaded; until then a switch
    // known only by a language form, such as "sale.en", does not match.
    const std::string language = Localization::IsLanguagesInit() ? Settings::Language() : "notavail";
    const std::string plain(key);
    return {plain + "." + platform + "." + patch, plain + "." + platform, plain + "." + patch,
            plain + "." + language, plain};
}

bool Features::HasFlag(std::string_view flag)
{
    // Presence decides; the stored text "true" is not looked at.
    return MatchingKey(flags, flag).has_value();
}

int Features::GetInt(std::string_view key, int defaultValue)
{
    const auto match = MatchingKey(numbers, key);
    // MatchingKey returned a form it found in this same table, so find cannot give end() here.
    return match ? numbers.find(*match)->second : defaultValue;
}

std::string Features::GetString(std::string_view key, std::string_view defaultValue)
{
    const auto match = MatchingKey(strings, key);
    return match ? strings.find(*match)->second : std::string(defaultValue);
}

int Features::difficultyLevelsWithUniversal()
{
    // The extra level matches the additional entry that Read gives the hint cost lists: 4 levels
    // give 5 here while the universal one is shown.
    return difficultyLevels + (Settings::ShowUniversalLevel() ? 1 : 0);
}

void Features::ResetForTests()
{
    // Assigning into state keeps the public reference members valid, as they are bound to its
    // parts.
    state = FeaturesState{};
    // Apply does not run here, so the log folder is set back directly, and the switches are
    // installed for tests that read no document.
    Logs::SetLogToTempFolder(false);
    InstallSwitches();
}

} // namespace pelluvia
