// The floor under the game's start-up: the least a program made of the
// game's parts (SDL2's software renderer, SDL2_ttf) does to show what the
// player first sees, the START picture where the game draws it and a line
// of Japanese text. The font comes by its path, so there is no fontconfig;
// there are no records, no session bus and no sound. It presents once and
// then sleeps until it is closed, so bench_start_probe measures it exactly
// as it measures the game.
//   bench_floor --font PATH
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "bench/Args.h"
#include "window/Layout.h"
#include "window/art/Art.h"

namespace {

int Fail(const char* what, const char* reason) {
    std::fprintf(stderr, "bench_floor: %s: %s\n", what, reason);
    return 1;
}

SDL_Rect PlaceOf(const pellamo::layout::Place& place) { return {place.Left, place.Top, place.Width, place.Height}; }

// Black text at the label's corner, as the game's labels draw; the size is the text's own.
bool DrawText(SDL_Renderer* renderer, TTF_Font* font, const char* utf8, const pellamo::layout::Place& at) {
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, utf8, SDL_Color{0, 0, 0, 255});
    if (surface == nullptr) return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const SDL_Rect target{at.Left, at.Top, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return false;
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_DestroyTexture(texture);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string font = pellamo::bench::Option(argc, argv, "font");
    if (font.empty()) {
        std::fprintf(stderr, "usage: bench_floor --font PATH\n");
        return 2;
    }
    // Two costs no program that reads no text need pay, which the game
    // avoids too: Xlib parsing the locale's whole Compose table for SDL's
    // input method, and that input method looking for a session bus (and
    // libdbus starting one). Without them the floor is 10 to 20 ms higher.
    ::setenv("XCOMPOSEFILE", "/dev/null", 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // The game's own two hints: sharp pixels, and no GPU texture behind the
    // software renderer's window surface.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init", SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("bench_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          pellamo::layout::ClientSize, pellamo::layout::ClientSize, SDL_WINDOW_HIDDEN);
    if (window == nullptr) return Fail("SDL_CreateWindow", SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return Fail("SDL_CreateRenderer", SDL_GetError());

    const pellamo::art::Blob start = pellamo::art::StartPicture();
    SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(start.data, static_cast<int>(start.size)), 1);
    if (picture == nullptr) return Fail("the START picture", SDL_GetError());
    SDL_Texture* startTexture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    if (startTexture == nullptr) return Fail("the START picture", SDL_GetError());

    if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
    // The labels' size and style; TTF_OpenFont is as far as a font by path goes.
    TTF_Font* labels = TTF_OpenFont(font.c_str(), 12);
    if (labels == nullptr) return Fail(font.c_str(), TTF_GetError());
    TTF_SetFontStyle(labels, TTF_STYLE_BOLD);

    SDL_ShowWindow(window);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect startPlace = PlaceOf(pellamo::layout::Image1);
    SDL_RenderCopy(renderer, startTexture, nullptr, &startPlace);
    // Kanji and a Latin line, where the game writes its best level.
    if (!DrawText(renderer, labels, "成功", pellamo::layout::Label4) ||
        !DrawText(renderer, labels, "Lv.0", pellamo::layout::Label5)) {
        return Fail("the text", TTF_GetError());
    }
    SDL_RenderPresent(renderer);

    // Asleep until closed: the probe counts any wake-up while it idles.
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    TTF_CloseFont(labels);
    TTF_Quit();
    SDL_DestroyTexture(startTexture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
