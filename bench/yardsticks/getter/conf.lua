-- No window, sound or graphics: only the physics module, whose bodies have a trivial getter.
function love.conf(t)
    t.window = false
    for _, module in ipairs({"audio", "graphics", "image", "joystick", "keyboard", "mouse", "sound", "system",
                             "touch", "video", "window", "font"}) do
        t.modules[module] = false
    end
end
