#!/usr/bin/env python3
"""Runs the batch examples with the real engines and checks that every picture they
write equals, byte for byte, the picture of a single zelto run over the whole trajectory:
examples/batch/render_parallel.sh under GNU parallel with 2 jobs, and
examples/batch/render_slurm.sh as a job array of 4 tasks on a one-node Slurm cluster
that the test starts on this machine (its own munge key and socket, configuration,
state and spool folders, free ports) and stops again, also when it fails.

usage: batch_scripts_test.py ZELTO SOURCE_DIR parallel|slurm

A missing engine (or, for Slurm, running as another user than root) skips the test
(exit status 77), except with CI set, where it fails.
"""
import os, shutil, signal, socket, subprocess, sys, tempfile, time

SKIPPED = 77
FRAMES = 20
SIZE = "160x120"


def trajectory_text(frames):
    """An XYZ trajectory: a small cluster that turns and drifts; a third species joins
    in frame 7, so that a later block needs the frames before it for its species."""
    out = []
    for k in range(1, frames + 1):
        atoms = [("Si", 0.0, 0.0, 0.0), ("O", 1.6, 0.0, 0.0), ("O", 0.0, 1.6, 0.0), ("O", 0.0, 0.0, 1.6),
                 ("Si", 1.6, 1.6, 0.3 * k)]
        if k >= 7:
            atoms.append(("Na", 0.8 + 0.05 * k, 2.4, 0.8))
        out.append("%d\nframe %d\n" % (len(atoms), k))
        for name, x, y, z in atoms:
            out.append("%s %.4f %.4f %.4f\n" % (name, x + 0.1 * k, y - 0.05 * k, z))
    return "".join(out)


def run(args, **kw):
    p = subprocess.run(args, capture_output=True, text=True, stdin=subprocess.DEVNULL, **kw)
    if p.returncode != 0:
        raise AssertionError("%s exited %d:\n%s%s" % (" ".join(args), p.returncode, p.stdout, p.stderr))
    return p


def skip(reason):
    if os.environ.get("CI"):
        sys.exit(reason + " (CI is set)")
    print("skipped: " + reason)
    sys.exit(SKIPPED)


def require(*programs):
    missing = [p for p in programs if shutil.which(p) is None]
    if missing:
        skip("not installed: " + ", ".join(missing))


def compare_with_single_run(zelto, work, outdir, env):
    """Renders the trajectory in one process and compares every file with outdir's."""
    single = os.path.join(work, "single")
    os.mkdir(single)
    run([zelto, "--frames", "1:end", "--size", SIZE, "--export", os.path.join(single, "frame_%04d.png"),
         os.path.join(work, "t.xyz")], env=env)
    want = sorted(os.listdir(single))
    got = sorted(os.listdir(outdir))
    assert len(want) == FRAMES, want
    assert got == want, "written: %s\nexpected: %s" % (got, want)
    for name in want:
        with open(os.path.join(single, name), "rb") as a, open(os.path.join(outdir, name), "rb") as b:
            assert a.read() == b.read(), "%s differs from the single run's" % name
    print("%d pictures equal the single run's" % len(want))


def free_ports(count):
    ports = []
    while len(ports) < count:
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        if port not in ports and port + 1 not in ports:
            ports.append(port)
    return ports


class Daemons:
    """Processes started in the foreground, each stopped (TERM, then KILL) by its id."""

    def __init__(self):
        self.processes = []

    def start(self, args, log):
        self.processes.append(subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                               start_new_session=True))

    def check_running(self):
        for p in self.processes:
            if p.poll() is not None:
                raise AssertionError("%s ended with status %d" % (" ".join(p.args), p.returncode))

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for p in reversed(self.processes):
            try:
                p.wait(timeout=15)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def slurm_config(d, host, ports):
    return "\n".join([
        "ClusterName=zeltotest",
        "SlurmctldHost=%s(127.0.0.1)" % host,
        "SlurmctldPort=%d" % ports[0],
        "SlurmdPort=%d" % ports[1],
        "SlurmUser=root",
        "SlurmdUser=root",
        "AuthType=auth/munge",
        "CredType=cred/munge",
        "AuthInfo=socket=%s/munge/munge.socket" % d,
        "StateSaveLocation=%s/state" % d,
        "SlurmdSpoolDir=%s/spool" % d,
        "SlurmctldPidFile=%s/slurmctld.pid" % d,
        "SlurmdPidFile=%s/slurmd.pid" % d,
        "SlurmctldLogFile=%s/slurmctld.log" % d,
        "SlurmdLogFile=%s/slurmd.log" % d,
        "ProctrackType=proctrack/linuxproc",
        "TaskPlugin=task/none",
        "SwitchType=switch/none",
        "MpiDefault=none",
        "SchedulerType=sched/builtin",
        "SelectType=select/cons_tres",
        "SelectTypeParameters=CR_CPU",
        "AccountingStorageType=accounting_storage/none",
        "JobAcctGatherType=jobacct_gather/none",
        "JobCompType=jobcomp/none",
        "ReturnToService=2",
        # The node as configured whatever the machine has: a CI container with fewer
        # cores than CPUs=2 would otherwise see its node drained.
        "SlurmdParameters=config_overrides",
        "NodeName=zeltonode NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN",
        "PartitionName=batch Nodes=zeltonode Default=YES MaxTime=INFINITE State=UP",
        "",
    ])


def wait_for(what, check, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def test_parallel(zelto, source, work, env):
    require("parallel")
    outdir = os.path.join(work, "frames")
    p = run([os.path.join(source, "examples/batch/render_parallel.sh"), os.path.join(work, "t.xyz"), outdir, "2"],
            env=env, cwd=work)
    # Each of the 2 jobs announced its own block: frames 1-10 and 11-20 of 20.
    lines = sorted(l for l in p.stderr.splitlines() if l.startswith("frame "))
    assert len(lines) == FRAMES and "frame 20 of 20: %s/frame_0020.png" % outdir in lines, p.stderr
    compare_with_single_run(zelto, work, outdir, env)


def test_slurm(zelto, source, work, env):
    require("munged", "slurmctld", "slurmd", "sbatch", "sinfo")
    if os.geteuid() != 0:
        skip("the Slurm daemons run jobs as root here; the test needs root")
    d = os.path.join(work, "cluster")
    for sub in ("munge", "state", "spool"):
        os.makedirs(os.path.join(d, sub), mode=0o700)
    key = os.path.join(d, "munge", "munge.key")
    with open(key, "wb") as f:
        f.write(os.urandom(1024))
    os.chmod(key, 0o400)
    conf = os.path.join(d, "slurm.conf")
    with open(conf, "w") as f:
        f.write(slurm_config(d, socket.gethostname().split(".")[0], free_ports(2)))
    env = dict(env, SLURM_CONF=conf)
    daemons = Daemons()
    log = open(os.path.join(d, "daemons.log"), "w")
    try:
        daemons.start(["munged", "--foreground", "--force", "--key-file", key, "--socket",
                       os.path.join(d, "munge", "munge.socket"), "--pid-file", os.path.join(d, "munge", "munged.pid"),
                       "--log-file", os.path.join(d, "munge", "munged.log"),
                       "--seed-file", os.path.join(d, "munge", "munged.seed")], log)
        wait_for("the munge socket", lambda: os.path.exists(os.path.join(d, "munge", "munge.socket")), 20)
        daemons.start(["slurmctld", "-D", "-i", "-f", conf], log)
        daemons.start(["slurmd", "-D", "-N", "zeltonode", "-f", conf], log)

        def node_idle():
            daemons.check_running()
            p = subprocess.run(["sinfo", "-h", "-N", "-o", "%T"], capture_output=True, text=True, env=env)
            return p.returncode == 0 and p.stdout.strip() == "idle"

        wait_for("the node to be idle", node_idle, 60)
        outdir = os.path.join(work, "frames")
        started = time.monotonic()
        p = run(["sbatch", "--wait", "--array=0-3", "--chdir", work,
                 os.path.join(source, "examples/batch/render_slurm.sh"), "t.xyz", "frames"],
                env=env, timeout=120)
        print("job array of 4 tasks: %.1f s (%s)" % (time.monotonic() - started, p.stdout.strip()))
        logs = sorted(n for n in os.listdir(work) if n.startswith("zelto-frames_"))
        assert len(logs) == 4, logs
        # Each task rendered its block of 5 of the 20 frames.
        for name in logs:
            with open(os.path.join(work, name)) as f:
                lines = [l for l in f.read().splitlines() if l.startswith("frame ")]
            assert len(lines) == FRAMES // 4, (name, lines)
        compare_with_single_run(zelto, work, outdir, env)
    except BaseException:
        log.flush()
        for name in ("daemons.log", "slurmctld.log", "slurmd.log", "munge/munged.log"):
            path = os.path.join(d, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    sys.stderr.write("---- %s (end)\n%s\n" % (name, "".join(f.readlines()[-40:])))
        raise
    finally:
        daemons.stop()
        log.close()


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("parallel", "slurm"):
        sys.exit(__doc__)
    zelto, source, which = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    work = tempfile.mkdtemp(prefix="zelto-batch-")
    try:
        with open(os.path.join(work, "t.xyz"), "w") as f:
            f.write(trajectory_text(FRAMES))
        env = dict(os.environ, ZELTO=zelto, ZELTO_SIZE=SIZE)
        (test_parallel if which == "parallel" else test_slurm)(zelto, source, work, env)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
