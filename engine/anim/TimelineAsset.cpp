/*
 * Builds a timeline from JSON and answers for its clip weights and default marker delivery.
 * FromJson checks each level's members, creates tracks and clip assets through the type registry,
 * then hands over to Finish, which sorts the clips and derives the blend lengths and the total
 * duration. WeightAt depends on those blend lengths, so a timeline changed in code needs Finish
 * again before its cross-fades are right. Bad input throws with a JSON pointer that grows on the
 * way down, so the error names the exact member.
 */
#include "engine/anim/TimelineAsset.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/ContentFields.h"
#include "engine/assets/JsonText.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& pointer, std::string problem) {
  throw JsonFieldError(pointer, std::move(problem));
}

std::string At(const std::string& p, std::string_view m) { return JsonPointerAppend(p, m); }
std::string At(const std::string& p, size_t i) { return JsonPointerAppend(p, i); }

// Fails on the first member outside the allowed list, so a typing mistake such as "easein" is
// reported rather than read as a missing ease of 0.
void CheckMembers(const Json& object, const std::string& pointer, std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) Fail(pointer, "must be a JSON object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) Fail(At(pointer, it.key()), "unknown member");
  }
}

// The fallback stands in only for a missing member; one that is present but null or text is an
// error.
double Number(const Json& o, const std::string& p, std::string_view m, double fallback) {
  auto it = o.find(std::string(m));
  if (it == o.end()) return fallback;
  if (!it->is_number()) Fail(At(p, m), "must be a number");
  return it->get<double>();
}

// Required means present: an empty text still passes. A missing optional member reads as empty.
std::string Text(const Json& o, const std::string& p, std::string_view m, bool required) {
  auto it = o.find(std::string(m));
  if (it == o.end()) {
    if (required) Fail(At(p, m), "is required");
    return {};
  }
  if (!it->is_string()) Fail(At(p, m), "must be a text");
  return it->get<std::string>();
}

// A missing or empty member means None. Names are matched with their exact case.
ClipExtrapolation Extrapolation(const Json& o, const std::string& p, std::string_view m) {
  const std::string s = Text(o, p, m, false);
  if (s.empty() || s == "None") return ClipExtrapolation::None;
  if (s == "Hold") return ClipExtrapolation::Hold;
  if (s == "Loop") return ClipExtrapolation::Loop;
  if (s == "Continue") return ClipExtrapolation::Continue;
  Fail(At(p, m), fmt::format("unknown extrapolation '{}' (None, Hold, Loop, Continue)", s));
}

// Creates a registered object of base B and reads its fields (assets by key, as data assets do).
template <class B>
Ref<B> Create(const Json& spec, const std::string& pointer, const char* what, std::initializer_list<std::string_view> allowed) {
  CheckMembers(spec, pointer, allowed);
  const std::string type = Text(spec, pointer, "type", true);
  // The Ref holds the object while its fields are read, so a throw from the reader does not leak
  // it.
  Ref<Object> object(TypeRegistry::Create(type));
  auto* typed = dynamic_cast<B*>(object.Raw());
  if (!typed) Fail(At(pointer, "type"), fmt::format("'{}' is not a registered {} type", type, what));
  // Without "fields" the object keeps the defaults of its class, and Reflect is not called.
  if (auto f = spec.find("fields"); f != spec.end()) {
    if (!f->is_object()) Fail(At(pointer, "fields"), "must be a JSON object of fields");
    JsonFieldReader::Options options;
    options.rejectUnknownMembers = true;
    options.assetHook = ReadContentAssetField;
    JsonFieldReader reader(*f, At(pointer, "fields"), std::move(options));
    typed->Reflect(reader);
    reader.Finish();
  }
  return Ref<B>(typed);
}

// The ease-in-out shape of fades.
const AnimationCurve& FadeCurve() {
  // Built once on first use and shared by all clips, as WeightAt may run for many clips in each
  // evaluation.
  static const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  return curve;
}

}  // namespace

// Each end fades over the longer of its blend and its ease. The two fades multiply, so they may
// meet inside a short clip. With a clip from 0 to 3 overlapping one from 2 to 5, both blends are
// 1; at 2.25 the first evaluates the curve at 0.75 and the second at 0.25, so one falls as the
// other rises.
float TimelineClip::WeightAt(double t) const {
  float w = 1;
  const double in = std::max(blendInDuration, easeInDuration);
  const double out = std::max(blendOutDuration, easeOutDuration);
  // Testing for a length above 0 also keeps the division from dividing by zero.
  if (in > 0 && t < start + in) w *= FadeCurve().Evaluate(static_cast<float>((t - start) / in));
  if (out > 0 && t > End() - out) w *= FadeCurve().Evaluate(static_cast<float>((End() - t) / out));
  return std::clamp(w, 0.0f, 1.0f);
}

Playable TrackAsset::CreateTrackMixer(PlayableGraph& graph, GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(std::make_unique<PlayableBehaviour>(), inputCount);
}

// The bound object may be a game object or one of its components; a component leads to its game
// object. Every behaviour there that has the method is called, not just the first. With nothing
// bound, the marker ends in the same error as one without a receiver.
void TrackAsset::OnMarker(const TimelineMarker& marker, Object* bound) {
  GameObject* go = dynamic_cast<GameObject*>(bound);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(bound)) go = c->GetGameObject();
  }
  bool received = false;
  if (go) {
    for (MonoBehaviour* mb : go->GetComponents<MonoBehaviour>()) {
      if (!NamedMethods::Has(*mb, marker.method)) continue;
      received = true;
      NamedMethods::Call(*mb, marker.method, marker.arguments);
    }
  }
  if (!received) Log::Error(fmt::format("Signal '{}' of track '{}' has no receiver", marker.method, Name()));
}

// Compares names exactly, in track order. The pointer returned is not an owning one; the timeline
// keeps the track alive.
TrackAsset* TimelineAsset::FindTrack(std::string_view name) const {
  for (const auto& t : m_tracks) {
    if (t->Name() == name) return t.Raw();
  }
  return nullptr;
}

// Can be run again after clips change, since blends are cleared and worked out afresh. A given
// duration is kept even when clips run past it.
void TimelineAsset::Finish(bool durationGiven) {
  double end = 0;
  for (auto& track : m_tracks) {
    auto& clips = track->GetClips();
    // Sorting comes first because overlaps are measured between neighbours. Being stable, it keeps
    // clips with equal starts in their authored order.
    std::stable_sort(clips.begin(), clips.end(), [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
    for (size_t i = 0; i < clips.size(); ++i) {
      // Set here rather than when the clip is read, so clips added in code get their track too.
      clips[i].parentTrack = track.Raw();
      clips[i].blendInDuration = clips[i].blendOutDuration = 0;
      end = std::max(end, clips[i].End());
    }
    for (size_t i = 1; i < clips.size(); ++i) {
      // Taking the earlier of the two ends limits the overlap to time both clips share. Clips from
      // 0 to 3 and 2 to 5 give 3 - 2 = 1; a gap gives a negative number and no blend.
      const double overlap = std::min(clips[i - 1].End(), clips[i].End()) - clips[i].start;
      if (overlap > 0) {
        clips[i - 1].blendOutDuration = overlap;
        clips[i].blendInDuration = overlap;
      }
    }
    // A marker after the last clip lengthens the timeline, so the playhead can reach it.
    for (const auto& m : track->GetMarkers()) end = std::max(end, m.time);
  }
  if (!durationGiven) m_duration = end;
}

Ref<TimelineAsset> TimelineAsset::FromJson(std::string_view text, std::string_view what) {
  const Json doc = ParseJsonText(text, what);
  CheckMembers(doc, "", {"duration", "tracks"});
  Ref<TimelineAsset> timeline = MakeObject<TimelineAsset>();
  timeline->m_duration = Number(doc, "", "duration", 0);
  if (timeline->m_duration < 0) Fail("/duration", "must not be negative");
  auto tracks = doc.find("tracks");
  if (tracks != doc.end()) {
    if (!tracks->is_array()) Fail("/tracks", "must be an array of tracks");
    for (size_t ti = 0; ti < tracks->size(); ++ti) {
      const Json& tj = (*tracks)[ti];
      const std::string tp = At("/tracks", ti);
      Ref<TrackAsset> track = Create<TrackAsset>(tj, tp, "track", {"type", "name", "fields", "clips", "markers"});
      track->SetName(Text(tj, tp, "name", true));
      // Bindings go by track name, so names must be unique. The track is not in the list yet and
      // cannot find itself.
      if (timeline->FindTrack(track->Name())) Fail(At(tp, "name"), fmt::format("track '{}' is named twice", track->Name()));
      if (auto c = tj.find("clips"); c != tj.end()) {
        const std::string cp = At(tp, "clips");
        if (!c->is_array()) Fail(cp, "must be an array of clips");
        for (size_t ci = 0; ci < c->size(); ++ci) {
          const Json& cj = (*c)[ci];
          const std::string p = At(cp, ci);
          CheckMembers(cj, p, {"start", "duration", "clipIn", "easeIn", "easeOut", "preExtrapolation",
                               "postExtrapolation", "asset"});
          TimelineClip clip;
          clip.start = Number(cj, p, "start", 0);
          clip.clipIn = Number(cj, p, "clipIn", 0);
          clip.easeInDuration = Number(cj, p, "easeIn", 0);
          clip.easeOutDuration = Number(cj, p, "easeOut", 0);
          clip.preExtrapolation = Extrapolation(cj, p, "preExtrapolation");
          clip.postExtrapolation = Extrapolation(cj, p, "postExtrapolation");
          // The asset is read before the duration, whose default comes from it.
          if (auto a = cj.find("asset"); a != cj.end()) clip.asset = Create<PlayableAsset>(*a, At(p, "asset"), "clip asset", {"type", "fields"});
          const double own = clip.asset ? clip.asset->Duration() : 0;
          // A clip without a duration lasts as long as its asset, or 1 second when there is no
          // asset or it has no length.
          clip.duration = Number(cj, p, "duration", own > 0 ? own : 1);
          if (clip.start < 0) Fail(At(p, "start"), "must not be negative");
          if (clip.duration <= 0) Fail(At(p, "duration"), "must be above 0");
          // Eases that fit exactly are accepted: 1 and 1 in a clip of 2 meet in the middle.
          if (clip.easeInDuration < 0 || clip.easeOutDuration < 0 || clip.easeInDuration + clip.easeOutDuration > clip.duration) {
            Fail(p, "eases must not be negative and fit within the clip");
          }
          track->GetClips().push_back(std::move(clip));
        }
      }
      if (auto m = tj.find("markers"); m != tj.end()) {
        const std::string mp = At(tp, "markers");
        if (!m->is_array()) Fail(mp, "must be an array of markers");
        for (size_t mi = 0; mi < m->size(); ++mi) {
          const Json& mj = (*m)[mi];
          const std::string p = At(mp, mi);
          CheckMembers(mj, p, {"time", "method", "string", "float", "int"});
          TimelineMarker marker;
          marker.time = Number(mj, p, "time", 0);
          marker.method = Text(mj, p, "method", true);
          marker.arguments.stringParameter = Text(mj, p, "string", false);
          marker.arguments.floatParameter = static_cast<float>(Number(mj, p, "float", 0));
          if (auto i = mj.find("int"); i != mj.end()) {
            // Stricter than the other numbers: 2.0 is refused, as it is not written as an integer.
            if (!i->is_number_integer()) Fail(At(p, "int"), "must be a whole number");
            marker.arguments.intParameter = i->get<int>();
          }
          track->GetMarkers().push_back(std::move(marker));
        }
        // Markers at the same time keep their authored order.
        std::stable_sort(track->GetMarkers().begin(), track->GetMarkers().end(),
                         [](const TimelineMarker& a, const TimelineMarker& b) { return a.time < b.time; });
      }
      timeline->m_tracks.push_back(std::move(track));
    }
  }
  // Asks whether the member is there, not its value, so an explicit duration of 0 stays 0.
  timeline->Finish(doc.contains("duration"));
  return timeline;
}

}  // namespace engine
