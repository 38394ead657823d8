// The start-up reference: a one-frame SDL program linked with the libraries the app links (SDL
// with the mixer and its decoders, the fonts and the images; the HTTP client, the XML reader and
// the crypto library). It opens a window, draws a line of Korean text in the app's font,
// presents the frame and exits: the floor under the app's start to its first frame. (The
// keyring library is not among them: the app opens it on the first credential call.)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <openssl/evp.h>

#include <pugixml.hpp>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    // The libraries the app links are in this process too; these calls keep them linked. None of
    // them sets its library up: the app starts the HTTP client on its first request. (Asking curl
    // for its version would: it starts the directory client under it, which reads its
    // configuration and loads its login plug-ins, 1.5 ms the app never spends.)
    IMG_Init(0);
    Mix_Init(0);
    curl_easy_strerror(CURLE_OK);
    EVP_MD_CTX_free(EVP_MD_CTX_new());
    pugi::xml_document doc;
    doc.load_string("<symbols/>");
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", 40);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    if (SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, "탐셀 영단어", SDL_Color{0, 0, 0, 255}) : nullptr) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        const SDL_Rect dst{20, 20, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    SDL_RenderPresent(renderer);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    Mix_Quit();
    IMG_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
