"""A websocket peer for the tests and the benchmark. Prints its port, and ends when its standard input closes.

usage: game_server.py [CERTIFICATE KEY]
"""
import asyncio
import ssl
import struct
import sys

import websockets


async def serve(socket, path):
    name, _, argument = path[1:].partition("/")
    if name == "echo":  # in fragments, after a ping that must be answered
        async for frame in socket:
            await (await socket.ping())
            await socket.send([frame[:3], frame[3:]])
    elif name == "send":
        for frame in argument.split(","):
            await socket.send(bytes.fromhex(frame))
        await socket.close(4000, "bye")
    elif name == "huge":
        await socket.send(bytes(2 << 20))
    elif name in ("garbage", "reset"):
        socket.transport.write(b"\xff" * 64 if name == "garbage" else b"\x82\x20abc")
        await asyncio.sleep(0.05)
        socket.transport.abort()
    elif name == "hangup":  # a close frame, and then neither the end of TLS nor a wait for the answer
        socket.transport.write(bytes.fromhex(argument))
        socket.transport.pause_reading()
        await asyncio.sleep(0.05)
        socket.transport.abort()
    elif name == "empty":  # a message that endless empty frames continue
        socket.transport.write(b"\x02\x01a")
        while True:
            socket.transport.write(b"\x00\x00" * 1000)
            await socket.drain()
    elif name == "pings":  # pings between messages, for ever
        while True:
            socket.transport.write(b"\x89\x00" * 1000)
            await socket.drain()
    elif name == "trickle":  # a message that a byte at a time continues
        socket.transport.write(b"\x02\x01a")
        while True:
            await asyncio.sleep(0.1)
            socket.transport.write(b"\x00\x01b")
    elif name == "flood":  # ready-made frames, because the library's own sending would be what is measured
        frame = struct.pack("<BBhhH", 0x82, 106, 106, 1, 100) + bytes(100)
        for _ in range(int(argument) // 1000):
            socket.transport.write(frame * 1000)
            await socket.drain()
    await socket.wait_closed()


async def quietly(socket, path):
    try:
        await serve(socket, path)
    except (websockets.ConnectionClosed, ConnectionError):
        pass


async def main():
    security = None
    if len(sys.argv) > 1:
        security = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        security.load_cert_chain(*sys.argv[1:])
    server = await websockets.serve(quietly, "127.0.0.1", 0, ssl=security)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.to_thread(sys.stdin.read)


asyncio.run(main())
