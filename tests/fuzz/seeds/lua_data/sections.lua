configurations = {
    tarvenol = { resolution_width = 1280, resolution_height = 720, fullscreen = false },
    app = { lang = 'de', volume = 0.75, name = "player" .. 1 },
}
