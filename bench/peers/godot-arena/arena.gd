# A match of cats on a floating disc, without drawing, timed frame by frame.
#
#   godot3-server --path bench/peers/godot-arena --fixed-fps 60 -- --cats=24 --variant=simple
#
# Every cat chases a random other cat, is thrown away from whatever it touches and leaves the
# match below a kill plane, as in our match. Every 300 frames (five seconds) the cats start
# afresh, as our benchmark sets up a fresh match, so most of them are always in play. The
# frame that rebuilds is not timed. At the end one line: "godot-arena VARIANT CATS FRAMES
# MS_PER_FRAME".
#
# Variants:
#   simple   each cat one capsule turning only about the vertical, the floor a cylinder;
#   ours     our collider set: a compound of three boxes, a weak spot and a ground checker
#            (two areas that hear everything), the floor our arena's triangle fan, and the map
#            volume the same fan again as an area.
extends Spatial

const ARENA_RADIUS := 7.0        # our first map, a disc of size 7
const OUTLINE_POINTS := 72       # the disc's outline, as our builder makes it
const RING_RADIUS := 0.5
const RING_HEIGHT := 0.35
const SPEED := 3.5
const PUSH := 10.0               # velocity change of a push, m/s
const KILL_PLANE := -8.0
const WINDOW_FRAMES := 300
const WARM_UP_FRAMES := 30

var variant := "simple"
var cat_count := 6
var frames_wanted := 1200
var cats := []
var rng := RandomNumberGenerator.new()
var frame := 0
var window_frame := 0
var timed_frames := 0
var timed_usec := 0
var last_usec := 0
var rebuilt := false


func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--cats="):
			cat_count = int(arg.substr(7))
		elif arg.begins_with("--variant="):
			variant = arg.substr(10)
		elif arg.begins_with("--frames="):
			frames_wanted = int(arg.substr(9))
	rng.seed = 7
	_build_floor()
	_spawn_cats()
	last_usec = OS.get_ticks_usec()


func _outline() -> PoolVector3Array:
	var points := PoolVector3Array()
	for i in range(OUTLINE_POINTS):
		var a := TAU * i / OUTLINE_POINTS
		points.append(Vector3(cos(a) * ARENA_RADIUS, 0.0, sin(a) * ARENA_RADIUS))
	return points


func _fan() -> ConcavePolygonShape:
	var outline := _outline()
	var faces := PoolVector3Array()
	for i in range(outline.size()):
		faces.append(Vector3.ZERO)
		faces.append(outline[i])
		faces.append(outline[(i + 1) % outline.size()])
	var shape := ConcavePolygonShape.new()
	shape.set_faces(faces)
	return shape


func _build_floor():
	var floor_body := StaticBody.new()
	var floor_shape := CollisionShape.new()
	if variant == "ours":
		floor_shape.shape = _fan()
	else:
		var cylinder := CylinderShape.new()
		cylinder.radius = ARENA_RADIUS
		cylinder.height = 1.0
		floor_shape.shape = cylinder
		floor_shape.translation = Vector3(0, -0.5, 0)
	floor_body.add_child(floor_shape)
	add_child(floor_body)
	if variant == "ours":
		var volume := Area.new()
		var volume_shape := CollisionShape.new()
		volume_shape.shape = _fan()
		volume.add_child(volume_shape)
		add_child(volume)


func _area(radius: float, at: Vector3) -> Area:
	var area := Area.new()
	var shape := CollisionShape.new()
	var sphere := SphereShape.new()
	sphere.radius = radius
	shape.shape = sphere
	area.add_child(shape)
	area.translation = at
	area.connect("body_entered", self, "_on_area_touch")
	area.connect("area_entered", self, "_on_area_touch")
	return area


func _on_area_touch(_other):
	pass  # heard, as our weak spot and ground checker hear every overlap


func _make_cat(position: Vector3) -> RigidBody:
	var cat := RigidBody.new()
	cat.mass = 1.0
	cat.axis_lock_angular_x = true
	cat.axis_lock_angular_z = true
	cat.can_sleep = false
	cat.contact_monitor = true
	cat.contacts_reported = 4
	if variant == "ours":
		var h := RING_HEIGHT
		for size in [Vector3(2.0 * RING_RADIUS, h, 0.8 * RING_RADIUS),
				Vector3(0.8 * RING_RADIUS, h, 2.0 * RING_RADIUS),
				Vector3(1.5 * RING_RADIUS, h, 1.5 * RING_RADIUS)]:
			var box_shape := CollisionShape.new()
			var box := BoxShape.new()
			box.extents = size * 0.5
			box_shape.shape = box
			box_shape.translation = Vector3(0, h * 0.5, 0)
			cat.add_child(box_shape)
		cat.add_child(_area(0.2, Vector3(0, h * 0.5, -RING_RADIUS)))
		cat.add_child(_area(0.25, Vector3(0, 0.05, 0)))
	else:
		var capsule_shape := CollisionShape.new()
		var capsule := CapsuleShape.new()
		capsule.radius = RING_RADIUS
		capsule.height = 0.1
		capsule_shape.shape = capsule
		capsule_shape.rotation_degrees = Vector3(90, 0, 0)  # standing up
		capsule_shape.translation = Vector3(0, RING_RADIUS + 0.05, 0)
		cat.add_child(capsule_shape)
	cat.translation = position
	cat.connect("body_entered", self, "_on_cat_touch", [cat])
	add_child(cat)
	return cat


func _spawn_cats():
	# On rings round the middle, a ring's width apart.
	var placed := 0
	var ring := 0
	while placed < cat_count:
		var radius := ring * 1.2
		var around := 1 if ring == 0 else int(TAU * radius / 1.2)
		for i in range(around):
			if placed >= cat_count:
				break
			var a := TAU * i / around
			cats.append({"body": _make_cat(Vector3(cos(a) * radius, 0.02, sin(a) * radius)),
					"target": -1})
			placed += 1
		ring += 1
	for cat in cats:
		cat["target"] = rng.randi_range(0, cats.size() - 1)


func _clear_cats():
	for cat in cats:
		if is_instance_valid(cat["body"]):
			cat["body"].queue_free()
	cats.clear()


func _on_cat_touch(other, cat):
	if other is RigidBody and is_instance_valid(cat):
		var away: Vector3 = cat.translation - other.translation
		away.y = 0.0
		if away.length_squared() > 1e-6:
			cat.apply_central_impulse(away.normalized() * PUSH * cat.mass)


func _physics_process(_delta):
	for cat in cats:
		var body = cat["body"]
		if not is_instance_valid(body):
			continue
		if body.translation.y < KILL_PLANE:
			body.queue_free()
			continue
		var target_index: int = cat["target"]
		var target = cats[target_index]["body"] if target_index < cats.size() else null
		if target == null or not is_instance_valid(target) or target == body:
			cat["target"] = rng.randi_range(0, cats.size() - 1)
			continue
		var to: Vector3 = target.translation - body.translation
		to.y = 0.0
		if to.length_squared() > 1e-6:
			var v: Vector3 = to.normalized() * SPEED
			body.linear_velocity = Vector3(v.x, body.linear_velocity.y, v.z)


func _process(_delta):
	var now := OS.get_ticks_usec()
	if frame >= WARM_UP_FRAMES and not rebuilt:
		timed_usec += now - last_usec
		timed_frames += 1
	rebuilt = false
	frame += 1
	window_frame += 1
	if window_frame >= WINDOW_FRAMES:
		window_frame = 0
		_clear_cats()
		_spawn_cats()
		rebuilt = true
	if timed_frames >= frames_wanted:
		print("godot-arena %s %d %d %.4f" % [variant, cat_count, timed_frames,
				timed_usec / 1000.0 / timed_frames])
		get_tree().quit()
	last_usec = OS.get_ticks_usec()
