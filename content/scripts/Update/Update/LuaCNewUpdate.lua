-- What the host calls while it updates the resources.
local Prompt = require("Update/Prompt")

-- The launch has filled the loading bar this far.
LuaCNewUpdate = {BarStart = 0.4}

local lastError

local function SizeText(bytes)
    if bytes < 1024 * 1024 then return ("%d KB"):format(math.ceil(bytes / 1024)) end
    return ("%.1f MB"):format(bytes / (1024 * 1024))
end

local function Accept()
    lastError = nil
    LuaCNewUpdate.ShowUpdateProgress(0)
    GameEntry.Event:Fire(nil, LuaEventArgs.New(LuaEventArgs.SureUpdate))
end

GameEntry.Event:Subscribe(Framework.ResourceEvent.UpdateFailed, function(_, event) lastError = event.error end)

-- The host asks again when the update has failed.
function LuaCNewUpdate.RequestUpdatePkgFile(bytes)
    if lastError then
        Prompt.Failure(lastError, Accept)
    else
        Prompt.Update(SizeText(bytes), Accept)
    end
end

function LuaCNewUpdate.ShowUpdateProgress(progress)
    local start = LuaCNewUpdate.BarStart
    -- The loading screen ignores a full bar.
    UIInitLoading.instance:UpdateProgress(math.min(start + (1 - start) * progress, 0.9999), "更新中 Updating ")
end
