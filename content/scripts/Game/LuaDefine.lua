-- The names by which the game's scripts know its content.
return {
    HomeForm = "templates/home/Home.json",
    MiniGames = {"UIA10", "UIA11", "UIA12"},
    TapSound = "Sound/Tap",
}
