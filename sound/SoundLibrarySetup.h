// What the game asks of the sound libraries before the audio thread starts:
// process-wide settings, made once on the window's thread.
#pragma once

namespace pellamo::sound {

// The sound server's buffer, in milliseconds, where a player has not chosen
// one: long enough that the audio thread's wake-ups, late by a few
// milliseconds on a busy machine, never leave it empty, and short enough that
// a sound follows its key press closely.
inline constexpr int ServerBufferMilliseconds = 20;

// - Never starts a sound server: libpulse would spawn a PulseAudio daemon when
//   none runs, which would outlive the game. Its daemon binary becomes one
//   that starts nothing.
// - Asks PulseAudio (and PipeWire's PulseAudio service) for a buffer of
//   ServerBufferMilliseconds, unless the player set PULSE_LATENCY_MSEC.
//   (PipeWire itself takes its pace from the device buffer: MixerFormat.h.)
// - Keeps ALSA's library from printing its own complaints (a machine without
//   a sound card gets a dozen lines about card 0); the game says in one line
//   what the player needs to know.
void SetUpSoundLibraries();

// How the game's sound appears in the desktop's volume mixer (GNOME's Sound
// settings, pavucontrol, KDE's applet).
struct StreamNames {
    const char* application;  // "Pellamo", not the binary's name
    const char* iconName;     // the menu entry's Icon
    const char* media;        // what plays, e.g. the pad sounds
};

// Before the audio device first opens: names the stream through SDL's hints
// (its PulseAudio and PipeWire drivers), with the media role "game", and gives
// the icon name and role to libpulse and libpipewire, which SDL does not. A
// player's own PULSE_PROP_* or PIPEWIRE_PROPS is kept.
void NameSoundStream(const StreamNames& names);

}  // namespace pellamo::sound
