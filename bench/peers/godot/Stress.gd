# N Sprite nodes moved and rotated from GDScript every frame, as bench/common/Motion.h describes.
# Reads VF_N, VF_SIZE, VF_WARMUP and VF_FRAMES; prints one result line and quits.
extends Node2D

var sprites = []
var motions = []
var frame = 0
var warmup = 60
var frames = 600
var n = 1000
var edge = 16
var cpu_start = 0
var wall_start = 0
const SCREEN_H = 768.0


func env_int(name, fallback):
	var value = OS.get_environment(name)
	return int(value) if value != "" else fallback


# Main-thread CPU in nanoseconds: the first field of the thread's schedstat.
func thread_cpu_ns():
	var f = File.new()
	var pid = OS.get_process_id()
	if f.open("/proc/self/task/%d/schedstat" % pid, File.READ) != OK:
		return 0
	var fields = f.get_line().split(" ")
	f.close()
	return int(fields[0])


func peak_rss_mb():
	var f = File.new()
	if f.open("/proc/self/status", File.READ) != OK:
		return 0.0
	var result = 0.0
	while not f.eof_reached():
		var line = f.get_line()
		if line.begins_with("VmHWM:"):
			result = float(line.split(":")[1].strip_edges().split(" ")[0]) / 1024.0
	f.close()
	return result


func _ready():
	n = env_int("VF_N", n)
	edge = env_int("VF_SIZE", edge)
	warmup = env_int("VF_WARMUP", warmup)
	frames = env_int("VF_FRAMES", frames)
	var image = Image.new()
	image.create(edge, edge, false, Image.FORMAT_RGBA8)
	image.fill(Color(1, 1, 1, 1))
	var texture = ImageTexture.new()
	texture.create_from_image(image, Texture.FLAG_FILTER)
	# The same fixed linear congruential sequence as Motion.h.
	var state = 12345
	for i in range(n):
		var values = []
		for k in range(9):
			state = (state * 1664525 + 1013904223) & 0xffffffff
			values.append(float(state >> 8) / float(1 << 24))
		var m = {
			"x": 32.0 + values[0] * (1024 - 64), "y": 32.0 + values[1] * (768 - 64),
			"dx": (values[2] - 0.5) * 128.0, "dy": (values[3] - 0.5) * 128.0,
			"rotation": values[4] * 360.0, "spin": 45.0 + values[5] * 90.0,
		}
		var sprite = Sprite.new()
		sprite.texture = texture
		sprite.modulate = Color8(int(128 + values[6] * 127), int(128 + values[7] * 127), int(128 + values[8] * 127))
		add_child(sprite)
		sprites.append(sprite)
		motions.append(m)


func _process(_delta):
	frame += 1
	if frame == warmup + 1:
		cpu_start = thread_cpu_ns()
		wall_start = OS.get_ticks_usec()
	var t = frame / 60.0
	var p = fmod(t, 2.0)
	var leg = p if p < 1.0 else 2.0 - p
	for i in range(n):
		var m = motions[i]
		var sprite = sprites[i]
		# Godot's y runs down and its rotation turns clockwise on screen, as ours does.
		sprite.position = Vector2(m.x + m.dx * leg, SCREEN_H - (m.y + m.dy * leg))
		sprite.rotation_degrees = m.rotation + m.spin * t
	if frame == warmup + frames + 1:
		var cpu_ms = (thread_cpu_ns() - cpu_start) / 1e6 / frames
		var wall_ms = (OS.get_ticks_usec() - wall_start) / 1e3 / frames
		print("program=godot3 n=%d size=%d cpu_ms=%f wall_ms=%f rss_mb=%f" % [n, edge, cpu_ms, wall_ms, peak_rss_mb()])
		get_tree().quit()
