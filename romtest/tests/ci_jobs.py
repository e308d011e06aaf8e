#!/usr/bin/python3
"""Runs the jobs of a CI file here, in order, in the current folder, as the CI service would on
a fresh checkout of it: a GitHub Actions workflow or a GitLab CI file.

    ci_jobs.py [--job NAME] CI_FILE PACKAGE...

With --job, only the job NAME runs, as when CI runs it again alone. Each job runs once per
matrix entry (GitHub) or per parallel instance (GitLab, with
CI_NODE_INDEX and CI_NODE_TOTAL), with the variables the file sets; its run steps or script
lines run with bash -e. What cannot run here is named and skipped: actions (checkout, upload
and download of artifacts, which the jobs' shared folder stands in for, caches, which the folder
keeps from one run to the next), the image, artifacts and caches.
Steps that install packages with apt-get are checked, before any job runs, instead of run:
together they must name every PACKAGE, and each package they name must be installed here, so
that skipping them changes nothing. A construct this reader does not know fails it, rather than
be skipped silently. Exits with the status of the first job that fails, 0 when all pass, 3 when the file
cannot be run so."""
import itertools
import os
import re
import shlex
import subprocess
import sys

import yaml


class Unsupported(Exception):
    pass


def log(text):
    print(text, flush=True)


def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return status.stdout == "install ok installed"


# A step of apt-get lines gives the packages it installs; any other step gives None.
def apt_packages(lines):
    lines = [line.strip() for line in lines if line.strip()]
    commands = [shlex.split(line) for line in lines]
    commands = [words[1:] if words[:1] == ["sudo"] else words for words in commands]
    if not commands or any(words[:1] != ["apt-get"] for words in commands):
        return None
    packages = []
    for words in commands:
        if "install" in words:
            packages += [word for word in words[words.index("install") + 1:] if not word.startswith("-")]
    return packages


# Together the install steps name every needed package, and each package they name is here.
def check_install_steps(needed, step_lines):
    named = set()
    for lines in step_lines:
        named.update(apt_packages(lines) or [])
    missing = sorted(set(needed) - named)
    if missing:
        raise Unsupported(f"no install step names {' '.join(missing)}")
    lacking = sorted(package for package in named if not installed(package))
    if lacking:
        raise Unsupported(f"apt-get installs {' '.join(lacking)}, which this machine lacks")


# An install step, checked already, is named instead of run: true. False for any other step.
def install_step(lines):
    if apt_packages(lines) is None:
        return False
    for line in lines:
        log(f"checked, not run: {line.strip()}")
    return True


def run_script(script, env):
    log("$ " + script.strip().replace("\n", "\n$ "))
    status = subprocess.run(["bash", "-e", "-c", script], env={**os.environ, **env}).returncode
    if status != 0:
        log(f"failed with status {status}")
    return status


def text_values(mapping):
    return {str(name): "" if value is None else str(value) for name, value in (mapping or {}).items()}


# GitHub: ${{ matrix.NAME }}, ${{ strategy.job-total }} and ${{ strategy.job-index }}.
def substitute(text, context):
    def value(match):
        expression = match.group(1).strip()
        if expression not in context:
            raise Unsupported(f"expression '{expression}'")
        return str(context[expression])

    return re.sub(r"\$\{\{(.*?)\}\}", value, text)


def github_jobs(workflow):
    jobs = workflow["jobs"]
    done, order = set(), []
    while len(order) < len(jobs):
        ready = [name for name, job in jobs.items() if name not in done and
                 set([job["needs"]] if isinstance(job.get("needs"), str) else job.get("needs", [])) <= done]
        if not ready:
            raise Unsupported("jobs that need each other")
        order.append(ready[0])
        done.add(ready[0])
    return order


def github_step_lines(workflow):
    return [step["run"].splitlines() for job in workflow["jobs"].values() for step in job["steps"] if "run" in step]


GITHUB_JOB_KEYS = {"runs-on", "strategy", "env", "steps", "needs", "if", "name"}
GITHUB_STEP_KEYS = {"uses", "with", "run", "env", "if", "name"}


def run_github(workflow, only):
    for name, job in workflow["jobs"].items():
        unknown = set(job) - GITHUB_JOB_KEYS | {key for step in job["steps"] for key in step} - GITHUB_STEP_KEYS
        if unknown:
            raise Unsupported(f"job '{name}': {', '.join(sorted(unknown))}")
        strategy = job.get("strategy", {})
        if strategy.get("matrix") and strategy.get("fail-fast", True) is not False:
            raise Unsupported(f"job '{name}': a matrix without fail-fast: false cancels the other "
                              "entries when one fails")
    for name in github_jobs(workflow):
        if only not in (None, name):
            continue
        job = workflow["jobs"][name]
        matrix = job.get("strategy", {}).get("matrix", {})
        keys = list(matrix)
        entries = [dict(zip(keys, values)) for values in itertools.product(*(matrix[key] for key in keys))]
        for index, entry in enumerate(entries):
            context = {f"matrix.{key}": value for key, value in entry.items()}
            context.update({"strategy.job-index": index, "strategy.job-total": len(entries)})
            log(f"== job {name}" + "".join(f" {key}={value}" for key, value in entry.items()))
            env = {key: substitute(value, context)
                   for key, value in {**text_values(workflow.get("env")), **text_values(job.get("env"))}.items()}
            for step in job["steps"]:
                if "uses" in step:
                    log(f"skipped: {step['uses']}")
                    continue
                if install_step(step["run"].splitlines()):
                    continue
                step_env = {**env, **{k: substitute(v, context) for k, v in text_values(step.get("env")).items()}}
                status = run_script(substitute(step["run"], context), step_env)
                if status != 0:
                    return status
    return 0


GITLAB_KEYWORDS = {"image", "services", "stages", "variables", "default", "include", "workflow", "cache"}
GITLAB_JOB_KEYS = {"stage", "parallel", "variables", "before_script", "script", "artifacts", "when", "image",
                   "needs", "cache"}


def gitlab_jobs(pipeline):
    return {name: job for name, job in pipeline.items() if name not in GITLAB_KEYWORDS and not name.startswith(".")}


def gitlab_step_lines(pipeline):
    return [[line] for job in gitlab_jobs(pipeline).values() for line in job.get("before_script", []) + job["script"]]


def run_gitlab(pipeline, only):
    if "image" in pipeline:
        log(f"skipped: image {pipeline['image']} (the jobs run on this machine)")
    stages = pipeline.get("stages", ["build", "test", "deploy"])
    jobs = gitlab_jobs(pipeline)
    for name, job in jobs.items():
        unknown = set(job) - GITLAB_JOB_KEYS
        if unknown:
            raise Unsupported(f"job '{name}': {', '.join(sorted(unknown))}")
    for name in sorted(jobs, key=lambda name: stages.index(jobs[name].get("stage", "test"))):
        if only not in (None, name):
            continue
        job = jobs[name]
        count = job.get("parallel", 1)
        for index in range(1, count + 1):
            log(f"== job {name}" + (f" {index}/{count}" if "parallel" in job else ""))
            env = {**text_values(pipeline.get("variables")), **text_values(job.get("variables"))}
            if "parallel" in job:
                env.update({"CI_NODE_INDEX": str(index), "CI_NODE_TOTAL": str(count)})
            lines = job.get("before_script", []) + job["script"]
            commands = []
            for line in lines:
                if not install_step([line]):
                    commands.append(line)
            if "cache" in job:
                log(f"skipped: cache {job['cache'].get('paths')} (this folder keeps it)")
            status = run_script("\n".join(commands), env)
            if "artifacts" in job:
                log(f"skipped: artifacts {job['artifacts'].get('paths')}")
            if status != 0:
                return status
    return 0


def main():
    arguments = sys.argv[1:]
    only = None
    if arguments[:1] == ["--job"]:
        only, arguments = arguments[1], arguments[2:]
    path, needed = arguments[0], arguments[1:]
    with open(path) as file:
        document = yaml.safe_load(file)
    github = "jobs" in document
    try:
        check_install_steps(needed, github_step_lines(document) if github else gitlab_step_lines(document))
        status = run_github(document, only) if github else run_gitlab(document, only)
    except Unsupported as problem:
        print(f"ci_jobs.py: {path}: cannot run here: {problem}", file=sys.stderr)
        sys.exit(3)
    sys.exit(status)


main()
