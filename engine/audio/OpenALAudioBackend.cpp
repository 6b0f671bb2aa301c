/*
 * Opens an OpenAL device, real or loopback, and hands it with its context to one backend object,
 * which creates its sources up front. Play gets the clip's buffer from BufferFor and a source from
 * FreeVoice, then stamps that source with a fresh id, which Stop and IsPlaying later look up. The
 * public methods make this backend's context current before they touch OpenAL, and the private
 * helpers rely on that. The paused flag is shared too: SetPaused flips it and Play obeys it for
 * new sounds.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <variant>

#include "engine/audio/PcmClip.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene_io/Resources.h"

namespace Engine {
namespace {

// Without a sound card, ALSA's library writes a dozen lines of its own to stderr while OpenAL probes it,
// and OpenAL adds one per failed driver. The player gets one warning line from us instead; a user who
// wants OpenAL's view still gets it by setting ALSOFT_LOGLEVEL.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Both open paths call this before their first ALC call, so the settings are in place when drivers
// are probed. The flag is a plain bool, so the first call must have returned before another thread
// enters.
void QuietenDriverProbing() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef __EMSCRIPTEN__
    // The browser's OpenAL is Web Audio: no drivers to probe, and no dlopen to call.
    static_cast<void>(&IgnoreAlsaError);
#else
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        // The handler setter is looked up at run time, so a machine without ALSA, or a library
        // without this symbol, just skips the step.
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(IgnoreAlsaError);
        // Kept loaded: OpenAL loads the same library and the handler must stay in place.
    }
#endif
}

ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
    return static_cast<ALCcontext*>(p);
}

// Relies on DecodeWav delivering 16-bit samples with one or two channels.
ALenum FormatOf(const PcmClip& clip) {
    return clip.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const Options& options, std::string* whyNot) {
    QuietenDriverProbing();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (whyNot) *whyNot = "no audio output device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // The error is read before the device is closed, since alcGetError needs the open device.
        if (whyNot)
            *whyNot =
                fmt::format("the audio device refuses a context (ALC error {:#x})", alcGetError(device));
        alcCloseDevice(device);
        return nullptr;
    }
    // From here the backend owns both handles and its destructor releases them. The constructor is
    // private, so make_unique could not reach it.
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, options, false));
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(const Options& options, int sampleRate,
                                                                     std::string* whyNot) {
    QuietenDriverProbing();
    // Returns a null pointer that converts to the function's result, so each failure can store its
    // reason and leave in one statement.
    auto fail = [&](std::string reason) {
        if (whyNot) *whyNot = std::move(reason);
        return nullptr;
    };
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("OpenAL has no loopback devices");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) return fail("cannot open an OpenAL loopback device");
    // Key and value pairs ended by a zero. Mono float output is what lets RenderMono count one
    // float per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return fail(fmt::format("the loopback device refuses mono float output at {} Hz", sampleRate));
    }
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, options, true));
}

// Needs the context current before sources can be generated. At least one source is requested even
// when Voices is zero or negative; if the device gives none, the backend still exists and Play
// returns 0.
OpenALAudioBackend::OpenALAudioBackend(void* device, void* context, Options options, bool loopback)
    : _device(device), _context(context), _options(std::move(options)), _loopback(loopback) {
    alcMakeContextCurrent(Context(_context));
    // A device may offer fewer sources than asked for; keep the ones it gives.
    for (int i = 0; i < std::max(1, _options.Voices); ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        // Sounds are not placed in the world: each plays at the listener, unattenuated.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        _voices.push_back({source, 0});
    }
}

// Order matters: a buffer still attached to a source cannot be deleted, so the sources go first.
// The context is then released as current before it is destroyed, and the device closes last
// because it must have no contexts left.
OpenALAudioBackend::~OpenALAudioBackend() {
    alcMakeContextCurrent(Context(_context));
    for (auto& v : _voices) {
        alSourceStop(v.Source);
        alDeleteSources(1, &v.Source);
    }
    for (auto& [clip, buffer] : _buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
}

// Looks in the cache first and decodes only on a miss. Failures are cached as 0 as well, which
// Play and Preload read as a clip that cannot sound.
unsigned OpenALAudioBackend::BufferFor(const std::string& clip) {
    if (auto it = _buffers.find(clip); it != _buffers.end()) return it->second;
    const auto& root = _options.ContentRoot.empty() ? Resources::ContentRoot() : _options.ContentRoot;
    auto decoded = DecodeWav(root / clip);
    ALuint buffer = 0;
    if (auto* error = std::get_if<std::string>(&decoded)) {
        Log::Warning(fmt::format("Sound {} stays silent: {}", clip, *error));
    } else {
        auto& pcm = std::get<PcmClip>(decoded);
        alGenBuffers(1, &buffer);
        // The size is in bytes: 1000 stereo frames are 2000 samples, so 4000 bytes. OpenAL copies
        // the data, so the decoded clip may go away afterwards.
        alBufferData(buffer, FormatOf(pcm), pcm.Samples.data(),
                     static_cast<ALsizei>(pcm.Samples.size() * sizeof(std::int16_t)), pcm.SampleRate);
        if (ALenum alError = alGetError(); alError != AL_NO_ERROR) {
            Log::Warning(fmt::format("Sound {} stays silent: the audio device refuses it (AL error {:#x})",
                                     clip, alError));
            // The buffer name exists even though its data was refused, so it is given back before
            // 0 is cached.
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    _buffers.emplace(clip, buffer);
    return buffer;
}

// Takes the first source that is neither playing nor paused, or else stops the one with the lowest
// id. With ids 5, 7 and 6 all busy, 5 is cut off; Play then overwrites its id, so a later Stop(5)
// finds nothing.
OpenALAudioBackend::Voice& OpenALAudioBackend::FreeVoice() {
    Voice* oldest = nullptr;
    for (auto& v : _voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
        // Paused counts as busy, or a sound held while the app is away could lose its source
        // although another one is free.
        if (state != AL_PLAYING && state != AL_PAUSED) return v;
        if (!oldest || v.Id < oldest->Id) oldest = &v;
    }
    ZOREL_ASSERT(oldest, "a backend without voices never gets here");
    // OpenAL refuses to change the buffer of a source that is playing or paused, so it must be
    // stopped before Play attaches the new clip.
    alSourceStop(oldest->Source);
    return *oldest;
}

bool OpenALAudioBackend::Preload(const std::string& clip) {
    alcMakeContextCurrent(Context(_context));
    return BufferFor(clip) != 0;
}

// Returns 0 when the clip has no buffer or the device gave no sources; callers can pass that 0 to
// Stop harmlessly.
std::uint32_t OpenALAudioBackend::Play(const std::string& clip, float volume) {
    alcMakeContextCurrent(Context(_context));
    ALuint buffer = BufferFor(clip);
    if (!buffer || _voices.empty()) return 0;
    Voice& voice = FreeVoice();
    alSourcei(voice.Source, AL_BUFFER, static_cast<ALint>(buffer));
    // OpenAL rejects a negative gain, which would leave the source at the volume of its previous
    // sound.
    alSourcef(voice.Source, AL_GAIN, std::max(0.0f, volume));
    alSourcePlay(voice.Source);
    // Started and then paused, because SetPaused(false) resumes only sources in the paused state;
    // one that was never started would stay silent.
    if (_paused) alSourcePause(voice.Source);
    voice.Id = _nextVoice++;
    if (_nextVoice == 0) _nextVoice = 1;  // 0 means "no voice" to callers
    return voice.Id;
}

void OpenALAudioBackend::Stop(std::uint32_t voice) {
    // Unused voices carry id 0, so without this check a 0 would match them.
    if (!voice) return;
    alcMakeContextCurrent(Context(_context));
    // A voice whose source has since gone to a newer sound is over already; leave the newer one alone.
    for (auto& v : _voices)
        if (v.Id == voice) alSourceStop(v.Source);
}

// Sources that have finished or were stopped match neither case below, so a resume does not start
// them again.
void OpenALAudioBackend::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    alcMakeContextCurrent(Context(_context));
    // Source by source: a paused source keeps its place in the clip, and only the paused ones resume.
    for (auto& v : _voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(v.Source);
        if (!paused && state == AL_PAUSED) alSourcePlay(v.Source);
    }
}

// False for a paused voice as well as for one that has ended or lost its source to a newer sound.
bool OpenALAudioBackend::IsPlaying(std::uint32_t voice) const {
    if (!voice) return false;
    alcMakeContextCurrent(Context(_context));
    for (auto& v : _voices) {
        if (v.Id != voice) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    return false;
}

bool OpenALAudioBackend::AnyPlaying() const {
    alcMakeContextCurrent(Context(_context));
    return std::any_of(_voices.begin(), _voices.end(), [](const Voice& v) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    });
}

// Writes one float per frame, so `out` needs room for `frames` floats. The mixer's clock moves
// only through these calls.
void OpenALAudioBackend::RenderMono(float* out, int frames) {
    ZOREL_ASSERT(_loopback, "only a loopback device renders on request");
    // An extension function has to be fetched by name; the static keeps the pointer after the
    // first call.
    static auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    alcMakeContextCurrent(Context(_context));
    render(Device(_device), out, frames);
}

// Polls every 5 ms. Paused voices do not count as playing, so a paused backend returns at once,
// while a loopback device with a sound started waits the full time, as nothing renders meanwhile.
void OpenALAudioBackend::Drain(double maxSeconds) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (AnyPlaying() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace Engine
