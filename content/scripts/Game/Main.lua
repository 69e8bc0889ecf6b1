-- Where the game begins, once its resources are up to date.
local Main = {}

function Main.Start()
    GameEntry.UI:Open("templates/home/Home.json", "Default")
end

return Main
