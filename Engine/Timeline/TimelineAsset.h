#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Timeline/TrackAsset.h"

namespace engine {

/// A timeline: a duration and tracks of clips. Authored as JSON under assets/Timelines/ and
/// loaded with Load (or AssetDatabase::Load<TimelineAsset>("Timelines/Name")); shared read-only
/// between directors through std::shared_ptr. Game thread.
///
/// File form: {"duration": 2.0, "tracks": [{"type": "ActivationTrack", "name": "Blade",
/// "binding": "Body/Blade", "clips": [{"start": 0.1, "duration": 0.3, "easeInDuration": 0,
/// "easeOutDuration": 0, "clipIn": 0, "name": "On", ...the clip kind's own fields}]}]}.
/// "duration" may be left out: the end of the last clip is taken. Track "type" names a
/// registered track kind (TimelineTrackTypes); "binding" is optional.
class TimelineAsset : public Asset {
public:
    /// Length in seconds (>= 0).
    double duration = 0.0;
    /// The file it was read from ("" when made in code); errors about it name this file.
    std::string file;
    /// The tracks, in order; a director's bindings are by track.
    std::vector<std::shared_ptr<TrackAsset>> tracks;

    /// Reads the timeline JSON at `file`; throws DataFileException naming the file and the field
    /// when the file is missing or malformed, a track's type is unknown, or a value is invalid.
    static std::shared_ptr<TimelineAsset> LoadFromFile(const std::filesystem::path& file);
    /// Reads `assetPath` (without extension) under the assets folder; as LoadFromFile.
    static std::shared_ptr<TimelineAsset> Load(const std::string& assetPath);
    /// Registers the AssetDatabase loader (which logs the error and answers null for a bad
    /// file) and the built-in track kinds. Called at start-up; calling again does no harm.
    static void RegisterLoader();
};

} // namespace engine
