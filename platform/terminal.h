// The terminal back end of the console and the terminal keyboard.
//
//   (not started) --StartTerminal--> active --SuspendTerminal--> suspended (tty as the shell
//        ^                             |  ^                         |   had it, screen kept)
//        |                             |  +-----ResumeTerminal------+
//        +---------StopTerminal--------+---------------------------+
//
// Active: the tty is in raw mode with signals off (Ctrl-C, Ctrl-Z, Ctrl-S are keys), the console
// model is drawn on the alternate screen, TheConsole() has the terminal back end attached and
// TheKeyboard() is the terminal keyboard. A hang-up (or a termination signal) makes the next key
// read throw ProgramEnded, so the program ends the way a fatal error ends it, after whatever
// update it was in; a second such signal, and every crash signal, restore the tty at once.
// The tty is restored at exit as well.
#pragma once

#include "platform/console.h"
#include "platform/dos_error.h"

namespace platform {

// Takes the terminal and shows the screen at once: `initial` (the screen the previous program
// left) when given, else the console's model as it stands. Fails when stdin or stdout is not a
// terminal or the terminal type is unknown; nothing is changed then.
Status StartTerminal(const ScreenState* initial = nullptr);

// Gives the terminal back as it was before StartTerminal (normal screen, tty modes). The console
// goes headless and the keyboard becomes an empty scripted one. Safe to call twice.
void StopTerminal();

// Hands the tty to another program (an interactive shell, or the next program at a hand-over):
// the screen is brought up to date and kept, the cursor left at the console's cursor, the tty
// modes put back as the shell had them. ResumeTerminal takes it back and redraws everything.
void SuspendTerminal();
void ResumeTerminal();

bool TerminalActive();

// A hang-up or an end signal (SIGTERM, ...) is noted by its handler and acted on at a safe point,
// never inside an update: at a key read or poll, at the commit or undo of an update journal, at a
// hand-over (the next program would not know of it). EndIfAsked is such a safe point: it ends the
// program (ProgramEnded, unwinding) when a signal asked for it, and does nothing otherwise.
bool EndAsked();
void EndIfAsked();
// What the signal handler records (0 forgets it); for tests of the safe points.
void NoteEndSignal(int signal_number);

}  // namespace platform
