-- What the host tells the game about the application.
local MiniGame = require("Game/MiniGame")

LuaCGameManager = {}

function LuaCGameManager.OnApplicationPause(paused)
    MiniGame.OnApplicationPause(paused)
end
