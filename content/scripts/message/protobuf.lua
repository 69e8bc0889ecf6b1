-- The game server's messages are protocol buffers. Their descriptor sets belong in this folder.
return require("pb")
