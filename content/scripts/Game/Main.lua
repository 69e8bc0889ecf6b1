-- Where the game begins, once its resources are up to date.
local Define = require("Game/LuaDefine")
require("Game/LuaCGameManager")

local Main = {}

function Main.Start()
    GameEntry.UI:Open(Define.HomeForm, "Default")
end

return Main
