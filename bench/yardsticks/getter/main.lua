-- The time of a trivial getter of an object, as `node.active` is for the game: prints nanoseconds a call.
function love.load(arguments)
    local world = love.physics.newWorld(0, 0)
    local body = love.physics.newBody(world, 0, 0, "dynamic")
    local calls = tonumber(arguments[1]) or 1000000
    local best = math.huge
    for _ = 1, 5 do
        local start = love.timer.getTime()
        local active
        for _ = 1, calls do active = body:isActive() end
        best = math.min(best, love.timer.getTime() - start)
        assert(active)
    end
    print(string.format("ns %.3f", best / calls * 1e9))
    io.stdout:flush()
    love.event.quit()
end
