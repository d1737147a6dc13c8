// The SDL_mixer backend: the game's ".mp3" names find the generated WAV files, and
// play / pause / stop reach the mixer (SDL's dummy audio driver: no device needed).
#include "tests/desktop/DesktopTest.h"

#include "engine/desktop/SdlAudioBackend.h"
#include "engine/services/AudioEngine.h"

#include <SDL.h>

#include <cstdlib>

using engine::AudioEngine;
using engine::AudioState;
using engine::desktop::SdlAudioBackend;

TEST_F(DesktopTest, SoundPathsFallBackToTheWavOfTheSameStem) {
    const std::string wav = SdlAudioBackend::resolve("sfx/button_click.mp3");
    ASSERT_FALSE(wav.empty());
    EXPECT_EQ(wav.substr(wav.size() - 20), "sfx/button_click.wav");
    EXPECT_FALSE(SdlAudioBackend::resolve("sfx/music_menu.wav").empty());  // an existing file as it is
    EXPECT_EQ(SdlAudioBackend::resolve("sfx/no_such_sound.mp3"), "");
}

TEST_F(DesktopTest, MixerBackendPlaysPausesAndStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(SdlAudioBackend::install());
    const int music = AudioEngine::play2d("sfx/music_menu.mp3", true, 0.5f);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PLAYING);
    AudioEngine::pause(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PAUSED);
    AudioEngine::resume(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::play2d("sfx/no_such_sound.mp3"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::ERROR);
    AudioEngine::setBackend(nullptr);  // closes the device again
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(DesktopTest, WithoutAnAudioDeviceTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(SdlAudioBackend::install());
    unsetenv("SDL_AUDIODRIVER");
    // The engine's silent recorder answers as a device would.
    const int music = AudioEngine::play2d("sfx/music_menu.mp3", true, 0.5f);
    EXPECT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PLAYING);
    AudioEngine::stop(music);
}
