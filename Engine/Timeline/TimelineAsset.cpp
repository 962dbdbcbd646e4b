/*
 * Turns timeline JSON into an asset of tracks and clips, reporting bad data by file and field.
 * LoadFromFile parses the file and hands each track to ReadTrack, which makes the track from its
 * type name and then fills its clips. Load first places an asset path under the assets folder. The
 * registered loader goes through Load and turns its data errors into a log line and null.
 */
#include "Engine/Timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Timeline/TimelineTrackTypes.h"

namespace engine {
namespace {

// An absent field leaves `value` as it was, so the caller's default stands. With `positive`, 0 is
// refused as well.
void ReadSeconds(JsonFieldReader& reader, const char* field, double& value, bool positive = false) {
    if (!reader.Has(field)) return;
    reader.Visit(field, value);
    if (!std::isfinite(value) || value < 0.0 || (positive && value <= 0.0))
        reader.Fail(field, positive ? "expected a number of seconds above 0" : "expected a number of seconds, 0 or more");
}

std::shared_ptr<TrackAsset> ReadTrack(JsonFieldReader& reader) {
    if (!reader.Has("type")) throw DataFileException(reader.file(), reader.PathOf("type"), "missing track type");
    std::string type;
    reader.Read("type", type);
    auto track = TimelineTrackTypes::Create(type);
    if (!track) throw DataFileException(reader.file(), reader.PathOf("type"), "unknown track type");
    reader.Read("name", track->name);
    // Presence is recorded apart from the text, because an empty path is still a binding:
    // TimelineState resolves it to the player's own object.
    if (reader.Has("binding")) {
        reader.Read("binding", track->bindingPath);
        track->hasBindingPath = true;
    }
    for (JsonFieldReader& clipReader : reader.List("clips")) {
        TimelineClip clip;
        // The content and OnCreateClip come before the fields are read, so whatever the track kind
        // presets on the clip holds only where the file gives no value.
        clip.asset = track->CreateClipAsset();
        track->OnCreateClip(clip);
        ReadSeconds(clipReader, "start", clip.start);
        ReadSeconds(clipReader, "duration", clip.duration, true);
        ReadSeconds(clipReader, "easeInDuration", clip.easeInDuration);
        ReadSeconds(clipReader, "easeOutDuration", clip.easeOutDuration);
        ReadSeconds(clipReader, "clipIn", clip.clipIn);
        // Start and duration can each be finite and still overflow when added: 1e308 + 1e308 is
        // infinite.
        if (!std::isfinite(clip.end())) clipReader.Fail("duration", "the clip ends beyond any time a timeline can hold");
        clipReader.Read("name", clip.displayName);
        clip.asset->VisitFields(clipReader);
        // Runs after VisitFields, so that the clip kind's own fields have been read by then.
        clipReader.RefuseUnknownFields();
        track->clips().push_back(std::move(clip));
    }
    // Stable, so clips with the same start keep their order in the file.
    std::stable_sort(track->clips().begin(), track->clips().end(),
                     [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
    reader.RefuseUnknownFields();
    return track;
}

} // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::LoadFromFile(const std::filesystem::path& file) {
    const std::string display = file.string();
    const nlohmann::json json = JsonFieldReader::ParseFile(file, display);
    JsonFieldReader reader(json, display);
    auto asset = std::make_shared<TimelineAsset>();
    asset->name = file.stem().string();
    asset->file = display;
    for (JsonFieldReader& trackReader : reader.List("tracks")) asset->tracks.push_back(ReadTrack(trackReader));
    // Looks at every clip, since order by start says nothing about ends: clips over 0 to 5 and 1
    // to 2 give 5. Without clips the result is 0. A "duration" in the file replaces it, even a
    // shorter one.
    double lastEnd = 0.0;
    for (const auto& track : asset->tracks)
        for (const auto& clip : track->clips()) lastEnd = std::max(lastEnd, clip.end());
    asset->duration = lastEnd;
    ReadSeconds(reader, "duration", asset->duration);
    reader.RefuseUnknownFields();
    return asset;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::string& assetPath) {
    // Checked before the path is joined to the assets folder, so a refused path never reaches the
    // file reading.
    if (!Resources::IsInsideAssets(assetPath))
        throw DataFileException(assetPath, "", "asset paths are relative and stay inside the assets folder");
    auto asset = LoadFromFile(Resources::AssetsRoot() / (assetPath + ".json"));
    asset->assetPath = assetPath;
    return asset;
}

void TimelineAsset::RegisterLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Only DataFileException becomes null; other exceptions pass on to whoever asked for the
        // asset.
        AssetDatabase::RegisterLoader<TimelineAsset>([](const std::string& path) -> std::shared_ptr<Asset> {
            try {
                return Load(path);
            } catch (const DataFileException& e) {
                Debug::LogError(std::string("Timeline not loaded: ") + e.what());
                return nullptr;
            }
        });
    });
}

} // namespace engine
