// Driver commands that reach into the game's own services: UI pointer events through the real
// hit testing, the screen registry, the analytics events, and the ad networks' scripted mode.
#include "app/Driver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiInput.h"
#include "game/ui/UIManager.h"
#include "sdk/ads/DirectNetwork.h"
#include "sdk/ads/DirectScript.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/ads/MediationScript.h"
#include "sdk/analytics/AnalyticsApp.h"
#include "sdk/analytics/EventJson.h"

namespace app {

using engine::Json;

namespace {

// Gives the path from the root in the form Driver::Resolve reads, so a script can reuse it when
// the names along it are unambiguous. Null gives an empty text.
std::string PathOf(engine::GameObject* go) {
    if (!go) return {};
    std::string path = go->name;
    // Climbs to the root and puts each parent in front: "C" becomes "B/C", then "A/B/C".
    for (auto* t = go->transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// "hit" and "receiver" are separate objects in the result, and either can be null in the answer.
Json PointerAnswer(const engine::UiPointerResult& r) {
    Json j = Json::object();
    j["hit"] = r.hit ? Json(PathOf(r.hit)) : Json(nullptr);
    j["receiver"] = r.receiver ? Json(PathOf(r.receiver)) : Json(nullptr);
    j["clicked"] = r.clicked;
    return j;
}

// Returns the point at which press and release act. A widget without such a point on screen is a
// DriverError, so the command stops before any pointer event is sent.
glm::vec2 CentreOf(engine::GameObject& go, const std::string& path) {
    glm::vec2 p{};
    if (!engine::UiInput::CenterOf(go, p)) throw DriverError("\"" + path + "\" is not shown on screen");
    return p;
}

// Without a "pointer" field the commands use pointer 0, so a plain press and a plain release
// belong to the same pointer.
int PointerId(const Json& c) {
    return static_cast<int>(Driver::WholeNumberOr(c, "pointer", 0, 9, 0));
}

Json ScreenList() {
    Json j = Json::object();
    auto* um = starlap::UIManager::ins.Get();
    if (!um) throw DriverError("the UI manager does not exist yet");
    Json registered = Json::array(), open = Json::array(), back = Json::array();
    for (const auto& [id, screen] : um->UICanvas) {
        if (!screen) continue;
        registered.push_back(std::string(starlap::UIIDName(id)));
        // "open" is a subset of "registered": the screen's object and all its parents must be
        // active.
        if (screen->gameObject().activeInHierarchy()) open.push_back(std::string(starlap::UIIDName(id)));
    }
    // Empty entries are skipped and the rest keep the order of backCanvas.
    for (const auto& screen : um->backCanvas) {
        if (screen) back.push_back(std::string(starlap::UIIDName(screen->UI_ID)));
    }
    j["registered"] = registered;
    j["open"] = open;
    j["back"] = back;
    // Where the keys and the pad are on the screens; the ring is drawn only after a key.
    engine::GameObject* focus = engine::UiFocus::FocusedReachable() ? engine::UiFocus::Focused() : nullptr;
    j["focus"] = focus ? Json(PathOf(focus)) : Json(nullptr);
    // The ring counts as shown only with a focus that can be reached, so "ring" is never true
    // while "focus" is null.
    j["ring"] = focus && engine::UiFocus::ringShown();
    return j;
}

}  // namespace

// Widget state for `get`: whatever the object carries.
void DescribeWidgets(engine::GameObject& go, Json& j) {
    if (auto* t = go.GetComponent<engine::Text>()) j["text"] = t->text();
    if (auto* img = go.GetComponent<engine::Image>()) {
        j["sprite"] = img->sprite;
        j["tint"] = Json::array({img->color.r, img->color.g, img->color.b, img->color.a});
        j["fillAmount"] = img->fillAmount();
    }
    if (auto* s = go.GetComponent<engine::Slider>()) j["value"] = s->value();
    // Writes the same key as the slider above, so on an object with both widgets the scrollbar's
    // value is the one reported.
    if (auto* s = go.GetComponent<engine::Scrollbar>()) j["value"] = s->value();
    if (auto* s = go.GetComponent<engine::Selectable>()) {
        j["pressable"] = s->interactable;
        // This compares with the raw focus and does not ask whether it is reachable, so an object
        // can be "focused" here while the "screens" command reports no focus.
        j["focused"] = engine::UiFocus::Focused() == &go;
    }
    if (auto* g = go.GetComponent<engine::CanvasGroup>()) j["groupAlpha"] = g->alpha();
    if (auto* a = go.GetComponent<engine::Animator>()) {
        j["animatorState"] = a->currentState();
        j["animatorEnabled"] = a->enabled();
    }
}

// The handlers that take &d are stored inside that same Driver, so the reference lasts as long as
// they do. A copied Driver would carry handlers that still act on the first one.
void RegisterGameCommands(Driver& d) {
    d.Register("click", [&d](const Json& c) {
        const std::string path = Driver::Text(c, "path");
        auto& go = d.Resolve(path);
        // Called only for its error: the returned point is dropped, and a widget that is not on
        // screen is refused before the click.
        CentreOf(go, path);
        auto r = engine::UiInput::ClickWidget(go, PointerId(c));
        return PointerAnswer(r);
    });
    // Press and release are separate commands, so a script can step frames between them to hold a
    // widget, or release over a different object than it pressed.
    d.Register("press", [&d](const Json& c) {
        const std::string path = Driver::Text(c, "path");
        auto& go = d.Resolve(path);
        return PointerAnswer(engine::UiInput::Press(CentreOf(go, path), PointerId(c)));
    });
    d.Register("release", [&d](const Json& c) {
        const std::string path = Driver::Text(c, "path");
        auto& go = d.Resolve(path);
        return PointerAnswer(engine::UiInput::Release(CentreOf(go, path), PointerId(c)));
    });
    d.Register("screens", [](const Json&) { return ScreenList(); });
    d.Register("events", [](const Json& c) {
        auto app = sdk::AnalyticsApp::Current();
        if (!app) throw DriverError("the analytics service is not running");
        const std::int64_t since = Driver::WholeNumberOr(c, "since", 0, Driver::kLargestCount, 0);
        Json events = Json::array();
        // Starts at "since", so a request that finds no events returns the same number and a
        // script can keep passing "last" back as its next "since".
        std::int64_t last = since;
        for (const auto& e : app->analytics().EventsSince(since)) {
            // An event whose line does not parse is left out of the list, but "last" still moves
            // past it.
            if (auto parsed = engine::json::Parse(sdk::EventJsonLine(e))) events.push_back(*parsed);
            last = e.seq;
        }
        Json j = Json::object();
        j["events"] = events;
        j["last"] = last;
        return j;
    });
    // {"cmd":"ads","network":"mediation|direct","raise":"interstitial.loaded","unit":"..."}
    // {"cmd":"ads","network":"...","scripted":true} / "fill":0.5 / "latency":[0.2,1.0] / "set":"key=value"
    d.Register("ads", [](const Json& c) {
        const std::string network = Driver::Text(c, "network");
        // At most one of the two pointers is set, because the names exclude each other. After the
        // check below exactly one is, and every "med ? ... : dir" that follows depends on that.
        auto* med = network == "mediation" ? sdk::MediationNetwork::Find() : nullptr;
        auto* dir = network == "direct" ? sdk::DirectNetwork::Find() : nullptr;
        if (!med && !dir) throw DriverError("\"network\" must be mediation or direct (and that network must be running)");
        Json j = Json::object();
        // The fields are applied in a fixed order: scripted, fill, latency, set, raise, close.
        // Nothing is undone when a later one is refused, so a command with a bad "fill" has
        // already switched "scripted". The network can thus be set up and made to raise a notice
        // in one command.
        if (c.contains("scripted")) {
            bool on = Driver::Bool(c, "scripted");
            med ? med->SetScripted(on) : dir->SetScripted(on);
        }
        if (c.contains("fill")) {
            double f = Driver::Number(c, "fill");
            if (!(med ? med->Script().SetFill(f) : dir->Script().SetFill(f))) throw DriverError("\"fill\" must be 0..1");
        }
        if (c.contains("latency")) {
            const auto& l = c["latency"];
            // The shape is checked before the values are read; whether the range itself is
            // acceptable is left to SetLatency.
            if (!l.is_array() || l.size() != 2 || !l[0].is_number() || !l[1].is_number()) {
                throw DriverError("\"latency\" must be [min, max] seconds");
            }
            double lo = l[0].get<double>(), hi = l[1].get<double>();
            if (!(med ? med->Script().SetLatency(lo, hi) : dir->Script().SetLatency(lo, hi))) {
                throw DriverError("\"latency\" must be 0 <= min <= max");
            }
        }
        if (c.contains("set")) {
            std::string a = Driver::Text(c, "set");
            if (!(med ? med->Script().Set(a) : dir->Script().Set(a))) throw DriverError("cannot apply \"" + a + "\"");
        }
        if (c.contains("raise")) {
            std::string what = Driver::Text(c, "raise");
            std::string unit = c.contains("unit") ? Driver::Text(c, "unit") : "";
            // The mediation network keeps its ads by unit: a raise must name one it is configured with.
            if (med) {
                sdk::AdFormat format{};
                // The format is the part before the first dot: "interstitial.loaded" gives
                // "interstitial". Without a dot, find returns npos and the whole text is tried as
                // a format.
                if (!sdk::ParseAdFormat(std::string_view(what).substr(0, what.find('.')), format)) {
                    throw DriverError("\"raise\" must be <format>.<notice>");
                }
                if (unit.empty()) throw DriverError("\"unit\" is required for the mediation network's notices");
                if (!med->Script().IsConfiguredUnit(format, unit)) {
                    throw DriverError("\"" + unit + "\" is not a configured " + std::string(sdk::AdFormatName(format)) + " unit");
                }
            }
            // For the direct network the unit is passed on unchecked and may be empty.
            bool ok = med ? med->Script().Raise(what, unit) : dir->Script().Raise(what, unit);
            if (!ok) throw DriverError("the network could not raise \"" + what + "\" (see the log)");
            j["raised"] = what;
        }
        if (c.contains("close")) {
            // A false value is refused rather than ignored, so "close" never appears in a command
            // that does not close.
            if (!Driver::Bool(c, "close")) throw DriverError("\"close\" must be true (or left out)");
            j["closed"] = med ? med->Close() : dir->Close();
        }
        // Read last, so "onScreen" tells how things stand after the raise and the close of this
        // same command.
        auto screen = med ? med->OnScreen() : dir->OnScreen();
        j["onScreen"] = screen.has_value();
        return j;
    });
}

}  // namespace app
