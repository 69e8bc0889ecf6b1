-- Opens the mini-games, and remembers how far the player has come in each. Level ids count from 0.
local MiniGame = {LevelCount = 3}

-- What wins each level of food serving, whose view shows no target by itself.
MiniGame.GuestsToServe = {[0] = 5, 9, 13}
MiniGame.GuestsToMiss = 3

local serial = 0

local function ProgressKey(name)
    return name .. ".LevelsWon"
end

-- The first level not yet won. After the last, the game begins anew.
function MiniGame.NextLevel(name)
    local won = Preferences.GetInt(ProgressKey(name), 0)
    return won > 0 and won < MiniGame.LevelCount and won or 0
end

function MiniGame.RecordWin(name, level)
    if level >= Preferences.GetInt(ProgressKey(name), 0) then
        Preferences.SetInt(ProgressKey(name), level + 1)
        Preferences.Save()
    end
end

-- name is that of the game's controller: "UIA10", "UIA11" or "UIA12".
function MiniGame.Start(name)
    if GameEntry.UI:IsLoading(serial) or GameEntry.UI:Find(serial) then return end
    serial = GameEntry.UI:Open("templates/minigames/forms/" .. name .. ".json", "Default", name, true)
end

-- The controller of the game that is open, if any.
function MiniGame.Controller()
    local form = GameEntry.UI:Find(serial)
    return form and form.node:Find("View"):Get(form.userData)
end

function MiniGame.OnApplicationPause(paused)
    local game = MiniGame.Controller()
    if not game then return end
    if paused then game:Pause() else game:Resume() end
end

return MiniGame
