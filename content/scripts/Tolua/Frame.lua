-- The per-frame lists: Frame.Update.Add(listener) has listener(delta, unscaledDelta) called every frame.
-- A frame reaches the listeners that the list had when it began, and an error ends only its own listener.

local function NewList()
    local list, listeners = {}, {}

    local function Without(listener)
        local others = {}
        for _, each in ipairs(listeners) do
            if each ~= listener then others[#others + 1] = each end
        end
        return others
    end

    function list.Add(listener)
        listeners = Without(listener)
        listeners[#listeners + 1] = listener
    end

    function list.Remove(listener)
        listeners = Without(listener)
    end

    function list.IsEmpty()
        return #listeners == 0
    end

    function list.Advance(delta, unscaledDelta)
        for _, listener in ipairs(listeners) do
            local ok, problem = xpcall(listener, debug.traceback, delta, unscaledDelta)
            if not ok then Engine.LogError(tostring(problem)) end
        end
    end

    return list
end

Frame = {Update = NewList(), LateUpdate = NewList(), FixedUpdate = NewList()}

-- Whether no list has a listener, so that the engine may sleep until something else happens.
function Frame.IsIdle()
    return Frame.Update.IsEmpty() and Frame.LateUpdate.IsEmpty() and Frame.FixedUpdate.IsEmpty()
end
